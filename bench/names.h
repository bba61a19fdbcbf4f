// The names of the measures and of the programs' rows, as the report shows
// them: the runs record under them and the goals and notes look them up.
#pragma once

#include <string>

inline const std::string toMapped = "exec → the question mapped (ms)";
inline const std::string toText = "exec → the question shown with its text (ms)";
inline const std::string answerToFrame = "answer → first frame (ms)";
inline const std::string execToFrame = "exec → first frame (ms)";
inline const std::string questionShare = "exec → answer, the question's share of exec → first frame (ms)";
inline const std::string idleCpu = "idle CPU over 5 s (ticks)";
inline const std::string idleWakeups = "idle wakeups over 5 s";
inline const std::string resizeTrip = "resize round trip, median of 100 (ms)";
inline const std::string peakMemory = "peak memory (MiB)";

// The least a program pays that initialises GLUT before it asks: glutInit,
// then a bare window mapped.
inline const std::string floorProgram = "ref_glut_ask";
// The floor with fontconfig's set-up on a thread beside glutInit.
inline const std::string fontconfigFloor = "ref_glut_ask_fontconfig";
inline const std::string freshAccount = "vantrelle, a fresh account's font caches";
inline const std::string noFontCaches = "vantrelle, fontconfig's caches empty";
inline const std::string vantrelleOnSessionBus = "vantrelle, session bus, accessibility off";
inline const std::string vantrelleAccessible = "vantrelle, accessibility on";
inline const std::string vantrelleBesidePortal = "vantrelle, desktop portal answering";
inline const std::string vantrelleBesideSilentPortal = "vantrelle, desktop portal silent";
inline const std::string zenityQuestion = "zenity --question";
