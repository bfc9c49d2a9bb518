// The chase: the rice ball, the hungry character walking to it, the level timer and best values.
#pragma once

#include <cstdint>

#include "game/artwork.h"

struct ChaseState {
    double charX = 320.0;  // character's top-left, moved in sub-pixel steps
    double charY = 240.0;
    std::int32_t targetX = 0;  // rice ball's top-left
    std::int32_t targetY = 0;
    double stepX = 0.0;  // unit vector toward the target, fixed when the target was set
    double stepY = 0.0;
    std::int32_t chasing = 0;
    std::int32_t hungerLevel = 1;  // also the steps taken per frame
    std::int32_t nextLevelPeriods = 1;  // ten-second periods at which the level next rises
    std::int32_t startTenths = 0;
    std::int32_t elapsedTenths = 0;  // current chase, or the last one once it has ended
    std::int32_t bestLevel = 1;
    std::int32_t bestElapsedTenths = 0;
    // Clock time spent on the quit question, left out of every chase's time, and when the
    // question last opened (milliseconds, 31 bits as the clock counts).
    std::int32_t pausedMs = 0;
    std::int32_t pauseStartMs = 0;
};

extern ChaseState chase;

constexpr int riceBallSize = 32;
// The rice ball's top-left is clamped so that the whole ball stays on the field, on both
// axes: 5 + 470 - 32 = 443 puts its right and bottom edges on the field's last pixel.
constexpr int fieldMin = fieldOrigin;
constexpr int fieldMax = fieldOrigin + fieldSize - riceBallSize;

// Called by the screen step once per Playing frame: draws the character and the rice ball,
// moves the character and updates the timer and best values.
void updateChase();

// Called by the screen step when the quit question opens and when play resumes: the chase's
// time stands still in between, so time spent deciding is never counted as played. (Time
// with the window inactive is already left out of the clock.)
void pauseChase();
void resumeChase();
