// One whole session under valgrind's memcheck: the question answered No, a
// few resizes, Escape. Mesa, freeglut and fontconfig keep memory to the end
// of the process on purpose, and glibc's loader trips memcheck, so only the
// reports that are ours count.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "drive.h"

#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Frame {
    std::string object;
    std::string function;
};

struct Report {
    std::string kind;
    std::vector<Frame> stack;
};

std::string between(const std::string& text, const std::string& open, const std::string& close, size_t& at)
{
    const size_t start = text.find(open, at);
    if (start == std::string::npos) {
        at = std::string::npos;
        return "";
    }
    const size_t end = text.find(close, start + open.size());
    at = end == std::string::npos ? std::string::npos : end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

std::string field(const std::string& block, const char* name)
{
    size_t at = 0;
    return between(block, std::string("<") + name + ">", std::string("</") + name + ">", at);
}

// The <error> records of memcheck's XML output, each with its first stack.
std::vector<Report> readReports(const std::string& xml)
{
    std::vector<Report> reports;
    for (size_t at = 0; at != std::string::npos;) {
        const std::string error = between(xml, "<error>", "</error>", at);
        if (at == std::string::npos) {
            break;
        }
        Report report{field(error, "kind"), {}};
        const std::string stack = field(error, "stack");
        for (size_t f = 0; f != std::string::npos;) {
            const std::string frame = between(stack, "<frame>", "</frame>", f);
            if (f != std::string::npos) {
                report.stack.push_back({field(frame, "obj"), field(frame, "fn")});
            }
        }
        reports.push_back(report);
    }
    return reports;
}

bool isAllocator(const std::string& function)
{
    for (const char* name : {"malloc", "calloc", "realloc", "memalign", "posix_memalign", "operator new"}) {
        if (function.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Libraries that keep memory for the life of the process on purpose: a block
// lost below one of them is theirs even when our code asked for it. An empty
// object is Mesa's driver, unloaded by the time memcheck reports.
bool keepsMemory(const std::string& object)
{
    if (object.empty()) {
        return true;
    }
    for (const char* name : {"libGLX", "libGL.so", "libglut", "libfontconfig", "libLLVM", "_dri.so", "libgallium"}) {
        if (object.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Which reports are about our own code, one per line: an invalid access
// reached from our code (except through the dynamic loader, which memcheck
// misreads), or a definite leak of a block our code asked for (except through
// a library that keeps it).
std::string oursAmong(const std::vector<Report>& reports, const std::string& executable)
{
    std::ostringstream ours;
    for (const Report& r : reports) {
        const bool leak = r.kind.rfind("Leak_", 0) == 0;
        if (leak && r.kind != "Leak_DefinitelyLost") {
            continue;
        }
        for (const Frame& frame : r.stack) {
            if (frame.object == executable) {
                ours << r.kind << " reached from " << frame.function << "\n";
                break;
            }
            const bool excused = leak ? !isAllocator(frame.function) && keepsMemory(frame.object)
                                      : frame.object.find("/ld-linux") != std::string::npos;
            if (excused) {
                break;
            }
        }
    }
    return ours.str();
}

TEST(Memcheck, AWholeSessionHasNoInvalidAccessOrLeakOfOurs)
{
    XServer server(XServer::Kind::xvfb);
    ASSERT_EQ(server.failure(), "");
    Display* d = server.display();
    ScratchDir scratch;
    const std::string xml = scratch.path() + "/memcheck.xml";
    Program program({"valgrind", "--tool=memcheck", "--xml=yes", "--xml-file=" + xml, "--leak-check=full",
                     "--show-leak-kinds=definite", "--num-callers=40", VANTRELLE_EXECUTABLE, "-gldebug"},
                    environmentFor(server));

    QuestionButtons box;
    ASSERT_TRUE(waitForQuestion(d, 120s, box)) << program.err();
    typeKey(d, "n");

    const Window window = waitForPictureWindow(d, 120s);
    ASSERT_NE(window, None) << program.err();
    for (const Rect size : {facts::window, Rect{0, 0, 500, 260}, Rect{0, 0, 240, 300}, Rect{0, 0, 400, 400}}) {
        XResizeWindow(d, window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        XSync(d, False);
        EXPECT_TRUE(waitFor(d, 120s, [&] { return geometryOnRoot(d, window).width == size.width; }))
            << "not resized to " << size.width;
        EXPECT_EQ(waitForTriangle(d, window, 120s), "");
    }

    movePointerInto(d, geometryOnRoot(d, window));
    typeKey(d, "Escape");
    ASSERT_TRUE(program.waitForExit(120s)) << "still running after Escape";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitStatus(), facts::escapeStatus);

    const std::vector<Report> reports = readReports(readFile(xml));
    EXPECT_FALSE(reports.empty()) << "memcheck wrote no reports at all; is " << xml << " its output?";
    EXPECT_EQ(oursAmong(reports, VANTRELLE_EXECUTABLE), "");
}

}  // namespace
