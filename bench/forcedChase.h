// A chase held at a given hunger level, for the benchmarks.
// The rice ball is drawn once per step, so it takes a chase the character cannot end within
// the frame to draw it `level` times.
#pragma once

#include "app/screens.h"
#include "game/chase.h"
#include "platform/platform.h"

// Called before each frame. The character stands a pixel up and left of the rice ball and
// creeps toward it by less than that pixel in `level` steps, so every step moves both axes
// and is drawn, and none catches. The elapsed time is set to advance a tenth every sixth frame, as it does at
// 60 frames a second, whatever the real pace, so the column redraws its number as often.
inline void holdChase(int level, long frame) {
    screen.state = Playing;
    chase.chasing = 1;
    chase.hungerLevel = level;
    chase.nextLevelPeriods = 1 << 30;  // the level stays where it is put
    chase.targetX = 300;
    chase.targetY = 300;
    chase.charX = chase.targetX - 1;
    chase.charY = chase.targetY - 1;
    chase.stepX = 0.5 / level;
    chase.stepY = 0.5 / level;
    chase.startTenths = platform::clockMs() / 100 - static_cast<int>(frame / 6);
}
