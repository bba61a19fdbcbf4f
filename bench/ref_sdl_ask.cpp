// Reference: SDL's own message box with the same question, Yes and No, in the
// question box's colours, so that the same probe finds its text. It asks
// nothing of SDL but the box, as a program would before anything else.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "facts.h"

int main()
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // Background, text, button border, button face, selected button.
    const SDL_MessageBoxColorScheme colours = {
        {{0xef, 0xef, 0xef}, {0x20, 0x20, 0x20}, {0x8a, 0x8a, 0x8a}, {0xfa, 0xfa, 0xfa}, {0xd0, 0xd0, 0xd0}}};
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION, nullptr, facts::caption.c_str(), facts::question.c_str(), 2, buttons, &colours};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        std::fprintf(stderr, "ref_sdl_ask: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
