#include "menu/page_texts.h"

#include "state/language.h"

namespace korvane {

namespace {

const MenuTexts JAPANESE = {
    {"詳細データ", "称号", "オプション", "設定強制変更", "オートプレイ", "閉じる"},
    {"統計データ", "起動時からのデータ"},
    {"総PLAY数", "IN枚数", "OUT枚数", "収支", "PAYOUT率", "通常時最大連荘", "CT最高残りPLAY", "CT中最大連荘",
     "CT最大継続数"},
    {"SE Volume  %3d%%", "BGM Volume %3d%%"},
    "ゲーム速度",
    "遅",
    "速",
    "戻る",
    {"設定をランダムに変更します。", "よろしいですか？"},
    "はい",
    "いいえ",
    "設定を変更しました。",
    {"オートプレイのベット数を", "決定してください。"},
    {"オートプレイを開始しました。", "停止するにはCtrl+Aキーを", "押してください。"},
    {"既にオートプレイ中です。", "解除は通常ゲーム中か", "メニュー初期画面でCtrl+Aキーです。"},
};

// Each English text stands where its Japanese one does, in the same font: a
// statistics label has the 290 pixels left of the middle (19 characters at size
// 30), and the speed row's wide minus and plus take the places of "遅" and "速",
// one wide character each, so the boxes stay where they are.
const MenuTexts ENGLISH = {
    {"Statistics", "Titles", "Options", "New Machine Setting", "Auto Play", "Close"},
    {"Statistics", "Since Start-up"},
    {"Games played", "Coins in", "Coins out", "Balance", "Payout rate", "Best normal combo", "Most CT games left",
     "Best chance combo", "Longest chance time"},
    {"Sound effects %3d%%", "Music         %3d%%"},  // the numbers in one column
    "Game speed",
    "－",
    "＋",
    "Back",
    {"The machine setting will change at random.", "Are you sure?"},
    "Yes",
    "No",
    "The machine setting has been changed.",
    {"Choose how many coins auto play", "bets on each game."},
    {"Auto play has started.", "To stop it, press Ctrl+A", "in the game or on the menu's first page."},
    {"Auto play is already running.", "To stop it, press Ctrl+A", "in the game or on the menu's first page."},
};

}  // namespace

const MenuTexts& menu_texts(int32_t language) { return language == LANGUAGE_EN ? ENGLISH : JAPANESE; }

}  // namespace korvane
