// The fixture of the end-to-end tests that run the program on Xvfb: the
// server, an optional window manager, the program, and the steps and checks
// they share.
#pragma once

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "drive.h"

extern const char* const windowTitle;
extern const char* const banner;
// Three driver lines as the driver gives them, then the key help.
extern const std::regex report;

// Nothing that freeglut (-gldebug included), Xlib or a sanitizer prints when
// it ends a program or warns.
void expectQuietStderr(const std::string& err);

class Session : public testing::Test {
protected:
    void TearDown() override;

    void startServer(const std::vector<std::string>& extraArgs = {});
    void startWindowManager();
    // The environment defaults to environmentFor(*server).
    void start(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

    // Waits for the question box to be up and drawn; fills box.
    void waitForQuestion();
    // Gives the answer and waits for the window and its first right frame;
    // then puts the pointer in it, where keys go with no window manager.
    void answerAndWaitForPicture(const std::function<void()>& answer);
    void answerNoAndWaitForPicture();

    // Waits for the picture to be right for the window's present size.
    void expectTriangle();
    void resize(int width, int height);
    // Covers the picture and uncovers it; once it is drawn again the program
    // has handled every event sent before, and it must look as before.
    void expectSamePictureAfterRedraw(const Capture& before);
    // Escape: status 1, the report and then the banner, nothing on stderr.
    void expectEscapeQuits();
    // What the program has written to its console, in the form the checks
    // expect.
    virtual std::string console() const { return program->out(); }
    // What it has written to standard error that the checks must see.
    virtual std::string diagnostics() const { return program->err(); }

    std::unique_ptr<XServer> server;
    Display* d = nullptr;
    std::unique_ptr<Program> windowManager;
    std::unique_ptr<Program> program;
    QuestionButtons box;
    Window window = None;
};
