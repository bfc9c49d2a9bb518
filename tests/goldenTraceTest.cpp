// The golden trace: a long scripted session played through the real game and loop on a 60 Hz
// display, one line of state per frame, compared with tests/golden/session.trace. A change in
// what the game does shows as the first frame that differs; when the change is meant,
// scripts/regenerateTrace.sh writes the trace anew, and the diff is reviewed like code.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameHarness.h"
#include "gameState.h"

namespace {

const std::string goldenFolder = std::string(MILFEDA_SOURCE_DIR) + "/tests/golden/";

// One run of frames with the same inputs.
struct ScriptLine {
    int frames;
    int anyInput;
    int buttons;
    int x;
    int y;
    std::vector<int> keys;
    bool focus;
};

std::vector<ScriptLine> readScript(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "no script at " << path;
    std::vector<ScriptLine> script;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ScriptLine entry{};
        std::string keys;
        int focus = 1;
        fields >> entry.frames >> entry.anyInput >> entry.buttons >> entry.x >> entry.y >> keys >> focus;
        EXPECT_FALSE(fields.fail()) << "unreadable script line: " << line;
        entry.focus = focus != 0;
        if (keys != "-") {
            std::istringstream codes(keys);
            for (std::string code; std::getline(codes, code, ',');) entry.keys.push_back(std::stoi(code));
        }
        script.push_back(entry);
    }
    return script;
}

// Plays the script from a fresh start; a line per frame: the frame, the steps it ran, whether it
// was presented, the game's clock, then the whole state.
std::vector<std::string> play(const std::vector<ScriptLine>& script) {
    resetGame();
    EXPECT_EQ(startGame(), 0);
    fake.framePeriodNs = 1000000000 / 60;
    fake.nowNs = 1000000000;
    std::vector<std::string> trace;
    int frame = 0;
    for (const ScriptLine& entry : script) {
        for (int i = 0; i < entry.frames; ++i) {
            fake.anyInputResult = entry.anyInput;
            fake.buttons = entry.buttons;
            fake.pointerX = entry.x;
            fake.pointerY = entry.y;
            for (char& key : fake.keys) key = 0;
            for (const int code : entry.keys) fake.keys[code] = 1;
            fake.active = entry.focus;
            const int presentsBefore = fake.presents;
            const bool goesOn = runFrame();
            std::ostringstream line;
            line << "f=" << frame++ << " steps=" << fake.stepsThisFrame
                 << " shown=" << (fake.presents > presentsBefore) << " ms=" << fake.clockMs << " "
                 << (goesOn ? dump(currentState()) : "ended");
            trace.push_back(line.str());
            if (!goesOn) return trace;
        }
    }
    return trace;
}

TEST(GoldenTrace, TheSessionPlaysFrameForFrameAsRecorded) {
    const std::vector<std::string> trace = play(readScript(goldenFolder + "session.script"));
    const std::string goldenPath = goldenFolder + "session.trace";
    if (std::getenv("MILFEDA_REGENERATE_TRACE") != nullptr) {
        std::ofstream out(goldenPath);
        for (const std::string& line : trace) out << line << '\n';
        GTEST_SKIP() << "wrote " << trace.size() << " frames to " << goldenPath;
    }
    std::ifstream in(goldenPath);
    ASSERT_TRUE(in) << "no golden trace at " << goldenPath << ": scripts/regenerateTrace.sh writes it";
    std::vector<std::string> golden;
    for (std::string line; std::getline(in, line);) golden.push_back(line);
    for (std::size_t i = 0; i < trace.size() && i < golden.size(); ++i)
        ASSERT_EQ(trace[i], golden[i]) << "the first frame that differs from the recorded session";
    ASSERT_EQ(trace.size(), golden.size()) << "the session ran a different number of frames";
    // The script reaches what it is there for.
    EXPECT_EQ(trace.back().substr(trace.back().rfind(' ') + 1), "ended") << "Esc Esc did not end it";
}

}  // namespace
