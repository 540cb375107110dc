#include "shell/player_message.h"

#include "kit/message.h"
#include "state/language.h"

namespace korvane {

namespace {

Language g_language = LANGUAGE_JA;

}  // namespace

void use_message_language(Language language) { g_language = language; }

void tell_player(const std::string& japanese, const std::string& english) {
    kit::tell_player(g_language == LANGUAGE_JA ? japanese + "\n" + english : english);
}

}  // namespace korvane
