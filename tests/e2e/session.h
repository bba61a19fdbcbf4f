// The end-to-end tests' fixture: a server, a window manager, the program, shared steps.
#pragma once

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"

// Nothing that freeglut (-gldebug included), Xlib or a sanitizer prints when
// it ends a program or warns.
void expectQuietStderr(const std::string& err);

class Session : public testing::Test {
protected:
    enum class WindowManager { openbox, xfwm4 };

    void TearDown() override;

    // An Xvfb, or a server of the kind; Xorg's kinds are skipped where Xorg
    // refuses a private configuration to a user without a console, and the
    // compositors' where one cannot start, with the reason in one line.
    void startServer(const std::vector<std::string>& extraArgs = {});
    void startServer(XServer::Kind kind, const std::vector<std::string>& extraArgs = {});
    void startWindowManager(WindowManager which = WindowManager::openbox);
    // The environment defaults to environmentFor(*server).
    void start(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

    // Waits for the question box to be up and drawn; fills box.
    void waitForQuestion();
    void startAndWaitForQuestion(const std::vector<std::string>& command);
    // Types the key with the pointer away from the box: with no window
    // manager the box has taken the keyboard itself.
    void answer(const char* key);
    // Gives the answer and waits for the window and its first right frame;
    // then puts the pointer in it, where keys go with no window manager.
    void answerAndWaitForPicture(const std::function<void()>& giveAnswer);
    void answerNoAndWaitForPicture();
    // Waits for the program that showed only the question to print the answer.
    void expectAnswer(const char* expected);

    // Waits for the picture to be right for the window's present size.
    void expectTriangle();
    void resize(int width, int height);
    // Covers the picture and uncovers it; once it is drawn again the program
    // has handled every event sent before, and it must look as before.
    void expectSamePictureAfterRedraw(const Capture& before);
    // Escape: status 1, the report and then the banner, nothing on stderr.
    void expectEscapeQuits();
    // Waits for the program to end by itself, after what the test did, with
    // the status.
    void expectExitStatus(int status, const std::string& after);
    // The console holds the report and nothing else: no banner.
    void expectOnlyTheReport();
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
