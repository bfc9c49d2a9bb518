// The game's whole state as one value: the chase, the screen and its key counts, each field
// listed once, for comparing two runs and for a one-line text dump of a frame.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "app/screens.h"
#include "game/chase.h"

struct GameState {
    ChaseState chase;
    Screen screen;
};

inline GameState currentState() { return GameState{chase, screen}; }

template <class T>
struct Field {
    const char* name;
    const T& value;
};
template <class T>
Field(const char*, const T&) -> Field<T>;

// Every field of each struct, by name. The structured bindings stop compiling when a field is
// added to a struct and not here, so no comparison or dump can miss one.
inline auto fieldsOf(const ChaseState& state) {
    const auto& [charX, charY, targetX, targetY, stepX, stepY, chasing, hungerLevel, nextLevelPeriods,
                 startTenths, elapsedTenths, bestLevel, bestElapsedTenths, pausedMs, pauseStartMs] = state;
    return std::make_tuple(Field{"charX", charX}, Field{"charY", charY}, Field{"targetX", targetX},
                           Field{"targetY", targetY}, Field{"stepX", stepX}, Field{"stepY", stepY},
                           Field{"chasing", chasing}, Field{"hungerLevel", hungerLevel},
                           Field{"nextLevelPeriods", nextLevelPeriods}, Field{"startTenths", startTenths},
                           Field{"elapsedTenths", elapsedTenths}, Field{"bestLevel", bestLevel},
                           Field{"bestElapsedTenths", bestElapsedTenths}, Field{"pausedMs", pausedMs},
                           Field{"pauseStartMs", pauseStartMs});
}

inline auto fieldsOf(const Screen& state) {
    const auto& [screenState, keyPressCounts, stillWhenStepBegan] = state;
    return std::make_tuple(Field{"screen", screenState}, Field{"keys", keyPressCounts},
                           Field{"stillWhenStepBegan", stillWhenStepBegan});
}

// With no chase on, the chase's start is only a reading the next step takes afresh: two runs
// that differ in it alone are in the same state.
inline GameState comparable(GameState state) {
    if (state.chase.chasing == 0) state.chase.startTenths = 0;
    return state;
}

inline bool operator==(const GameState& a, const GameState& b) {
    const GameState x = comparable(a);
    const GameState y = comparable(b);
    const auto values = [](const auto& fields) {
        return std::apply([](const auto&... field) { return std::tie(field.value...); }, fields);
    };
    return values(fieldsOf(x.chase)) == values(fieldsOf(y.chase)) &&
           values(fieldsOf(x.screen)) == values(fieldsOf(y.screen));
}

inline bool operator!=(const GameState& a, const GameState& b) { return !(a == b); }

namespace gameStateText {

inline std::string text(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.17g", value);
    return out;
}
inline std::string text(int value) { return std::to_string(value); }
inline std::string text(bool value) { return value ? "1" : "0"; }
inline std::string text(ScreenState value) { return std::to_string(static_cast<int>(value)); }
// Only the keys held, as code:count, so a line stays readable.
inline std::string text(const KeyPressCounts& counts) {
    std::string out;
    for (int k = 0; k < static_cast<int>(counts.size()); ++k)
        if (counts[k] != 0) out += (out.empty() ? "" : ",") + std::to_string(k) + ":" + std::to_string(counts[k]);
    return out.empty() ? "-" : out;
}

template <class Fields>
void append(std::string& out, const Fields& fields) {
    std::apply([&out](const auto&... field) { ((out += std::string(" ") + field.name + "=" + text(field.value)), ...); },
               fields);
}

}  // namespace gameStateText

// The whole state on one line: "screen=1 keys=- ... charX=320 ...".
inline std::string dump(const GameState& state) {
    std::string out;
    gameStateText::append(out, fieldsOf(state.screen));
    gameStateText::append(out, fieldsOf(state.chase));
    return out.substr(1);
}

// How a test failure shows a state.
inline void PrintTo(const GameState& state, std::ostream* out) { *out << dump(state); }
