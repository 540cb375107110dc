#include "rules/titles.h"

namespace korvane {

// The English titles. Each condition says what the check in titles.cpp really
// asks for, in the words the screen uses ("COMBO" as on the banner); the names,
// all in title case, and the comments keep the jokes of the Japanese ones where
// they carry over. A name
// must fit the 560-pixel plate at size 30 and beside "Title earned!! " at size 20,
// a condition or comment the window's width at size 20.
const TitleCatalogue title_catalogue_en = {
    {
        {"1500 Games Played!", "Play 1500 games in all.", "Thank you for playing!"},
        {"Hit Black Seven", "Line up three black 7s (WILDs stand in).", "Bet some of you lined up the WILDs first."},
        {"Chance Time in Chance Time", "Hit chance time again during chance time.", "But it never comes as a combo."},
        {"Winning 3 Combo", "A winning 3 COMBO outside chance time.", "If only it were a big win..."},
        {"Chance Time 4 Combo", "A 4 COMBO during chance time.", "Dream big!"},
        {"Red Stars in the Logo", "The stars in the logo light up red.", "That's the 1-in-100 on a combo game, right?"},
        {"Chance Time, 0 Won", "A chance time ends without winning a coin.", "Have a title and forgive me."},
    },
    {
        {"5000 Games Played!!", "Play 5000 games in all.", "So, how do you like this machine?"},
        {"Hit Wild Wild Wild", "Win with three white WILDs.", "Next up: the TOP LINE!"},
        {"Over 50 Chance Games Left", "Extend chance time to 50 or more games left.", "On the hard side."},
        {"Combo King", "Any 6 COMBO outside chance time, losses too.", "The title you get without noticing."},
        {"Chance Time 7 Combo", "A 7 COMBO during chance time.", "Not enough games for that, surely?"},
        {"Red Stars in Chance Time", "The logo's stars light up red in chance time.",
         "A lone CHANCE can light them red, too."},
        {"Chance Time Jackpot", "Win 100 times the bet or more in one chance time.",
         "Who says chance time never pays?"},
    },
    {
        {"10000 Games Played!!!", "Play 10000 games in all.", "Not bored yet? I'm touched."},
        {"Hit the Top Line", "Win with white, black, white WILD: the TOP LINE.", "Combo! Combo!"},
        {"Fiendish Luck", "A winning 5 COMBO outside chance time.", "And yet, somehow, it's no big thrill."},
        {"Big Chance Time Combo", "A 10 COMBO during chance time.", "Just ANY BAR, I bet."},
        {"Chance Time Explosion!", "Win 500 times the bet or more in one chance time.", "Thunderous★Applause★!"},
        {"Hooray for Lone Cherries", "3 lone cherries, not in COMBOs, no cherry+CHANCE between.",
         "Y o u   a g a i n ?"},
        {"The Big Setup", "A lone cherry right after a cherry+CHANCE.", "Hm? Did I get that the wrong way round?"},
    },
    {
        {"30000 Games Played!!!!", "Play 30000 games in all.", "Thanks, thanks a lot."},
        {"Top Line 3 Combo", "Hit the TOP LINE 3 times in a row (3 COMBO).", "MORE! MORE!"},
        {"Over 100 Chance Games Left", "Extend chance time to 100 or more games left.", "Sit back and enjoy the show."},
        {"My Chance Time, Forever!", "Keep one chance time going for 150 games.", "It's what's inside that counts!"},
        {"The Big Bait", "In chance time: cherry+CHANCE right after a lone cherry.", "Hook, line and sinker!"},
        {"And Then Nothing Hit", "Lose 60 games in a row.", "And then the window's X gets clicked."},
        {nullptr, nullptr, nullptr},
    },
    {
        {"Thanks for Coming This Far", "Play 100000 games in all.", "And into legend..."},
        {"Top Line 7 Combo", "Hit the TOP LINE 7 times in a row (7 COMBO).", "Congratulations, from the heart."},
        {"Normal Time Is Chance Time", "A winning 10 COMBO outside chance time.", "Titles are forever..."},
        {"Never-Ending Combo", "Any 20 COMBO, any time, losses too.", "ANY BAR? Never heard of it!!"},
        {"Endless Chance Time", "Keep one chance time going for 300 games.", "Run! Run toward your dreams!"},
        {"Clack, Click, Click, Click", "Lose 100 games in a row.", "...huh?"},
        {"Never Trusting You Again", "5 lone cherries, not in COMBOs, no cherry+CHANCE between.",
         "It only pays 1 times the bet anyway!"},
    },
};

}  // namespace korvane
