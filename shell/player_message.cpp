/*
 * Keeps one message language for the whole run, Japanese until use_message_language sets another,
 * and picks each message's text by it.
 */
#include "shell/player_message.h"

#include "kit/message.h"
#include "state/language.h"

namespace korvane {

namespace {

int32_t g_language = LANGUAGE_JA;

}  // namespace

void use_message_language(int32_t language) { g_language = language; }

void tell_player(const std::string& japanese, const std::string& english) {
    kit::tell_player(g_language == LANGUAGE_JA ? japanese + "\n" + english : english);
}

}  // namespace korvane
