/*
 * Keeps the key table and the restart prompt as constant text in two languages and picks by
 * testing for English alone, so every other language value gets the Japanese text.
 */
#include "present/screen_texts.h"

#include "state/language.h"

namespace korvane {

namespace {

// Entries follow the field order of HelpTexts. An empty first column continues the key named above
// it, here the gamepad. A row left out would leave null pointers at the end.
const HelpTexts JAPANESE = {
    "キー操作",
    {
        {"スペース / →", "ゲーム開始（メニューでは決定）"},
        {"↑", "1枚ベット（9枚目で開始）"},
        {"←", "最大9枚ベットして開始"},
        {"↓", "前回と同じベットで開始"},
        {"Z", "メニューを開く（メニューでは戻る）"},
        {"F（押している間）", "配当表"},
        {"Ctrl+A", "オートプレイの開始・停止"},
        {"Ctrl+J / Ctrl+K", "音量を下げる / 上げる"},
        {"P", "スクリーンショット"},
        {"Esc", "終了（ゲームの区切りで）"},
        {"Alt+Enter", "フルスクリーン切り替え"},
        {"F1", "このキー一覧"},
        {"ゲームパッド", "十字キー・左スティック = 矢印キー"},
        {"", "A = スペース、B = Z、Y = F"},
        {"", "X = Ctrl+A、Start = Esc、Back = F1"},
    },
    "何かキーを押すと閉じます",
    "F1: キー操作",
};

// Row for row the same keys as the Japanese table, so a changed key must be changed in both.
const HelpTexts ENGLISH = {
    "Keys",
    {
        {"Space / Right", "Start the game (in the menu: choose)"},
        {"Up", "Bet one more coin (the 9th starts)"},
        {"Left", "Bet up to 9 coins and start"},
        {"Down", "Bet as in the last game and start"},
        {"Z", "Open the menu (in the menu: back)"},
        {"F (hold)", "Payout table"},
        {"Ctrl+A", "Auto play on or off"},
        {"Ctrl+J / Ctrl+K", "Volume down / up"},
        {"P", "Screenshot"},
        {"Escape", "Quit (once the game is over)"},
        {"Alt+Enter", "Full screen on or off"},
        {"F1", "These keys"},
        {"Gamepad", "D-pad, left stick = arrow keys"},
        {"", "A = Space, B = Z, Y = F"},
        {"", "X = Ctrl+A, Start = Esc, Back = F1"},
    },
    "Press any key to close",
    "F1: keys",
};

}  // namespace

// The reference stays valid for the whole run.
const HelpTexts& help_texts(int32_t language) { return language == LANGUAGE_EN ? ENGLISH : JAPANESE; }

const char* restart_prompt(int32_t language) { return language == LANGUAGE_EN ? "PRESS RIGHT KEY" : "PRESS LIGHT KEY"; }

}  // namespace korvane
