// The chase step, run once per Playing frame.
#include "game/chase.h"

#include <cmath>

#include "game/artwork.h"
#include "platform/platform.h"

ChaseState chase;

namespace {

constexpr int msPerTenth = 100;
constexpr int tenthsPerPeriod = 100;  // the level rises every ten seconds
// The millisecond clock wraps at 2^31; in tenths that is 21474836.48, so a chase across
// the wrap is off by at most one tenth.
constexpr std::int32_t tenthsPerClockWrap = (std::int64_t{1} << 31) / msPerTenth;
constexpr std::int32_t clockMask = 0x7fffffff;

int clamp(int value) { return value < fieldMin ? fieldMin : value > fieldMax ? fieldMax : value; }

// The clock less the time spent on the quit question. Taken off a clock that has wrapped since,
// that time can reach below 0: the same instant counted before the wrap.
std::int32_t clockTenths() {
    std::int64_t ms = platform::clockMs();
    if (chase.pausedMs != 0) {
        ms -= chase.pausedMs;
        if (ms < 0) ms += std::int64_t{clockMask} + 1;
    }
    return static_cast<std::int32_t>(ms / msPerTenth);
}

void aimAtPointer() {
    int x = 0;
    int y = 0;
    platform::pointerPosition(&x, &y);
    chase.targetX = clamp(x);
    chase.targetY = clamp(y);
    double dx = chase.targetX - chase.charX;
    double dy = chase.targetY - chase.charY;
    double length = std::sqrt(dx * dx + dy * dy);
    // A click on the character itself is caught before any step; no direction is needed.
    chase.stepX = length > 0.0 ? dx / length : 0.0;
    chase.stepY = length > 0.0 ? dy / length : 0.0;
    chase.chasing = 1;
}

// Moves one axis by its step until its whole pixel is the target's. A step too small to
// change the double at all would leave the chase running for ever, so it lands instead.
void stepAxis(double& position, double step, std::int32_t target) {
    if (static_cast<std::int32_t>(position) == target) return;
    double moved = position + step;
    position = moved == position ? target : moved;
}

}  // namespace

void updateChase() {
    platform::drawPicture(static_cast<int>(chase.charX), static_cast<int>(chase.charY),
                          artwork.images.characterImage, 1);

    // While idle the start follows the clock, so a chase's time begins at its first click.
    if (chase.chasing == 0) chase.startTenths = clockTenths();

    // Every frame with the button down re-aims, so dragging steers the character.
    if (platform::mouseButtons() & platform::mouseLeft) aimAtPointer();

    for (int i = 0; i < chase.hungerLevel; ++i) {
        if (chase.chasing == 1) {
            stepAxis(chase.charX, chase.stepX, chase.targetX);
            stepAxis(chase.charY, chase.stepY, chase.targetY);
            // Drawn once per step, always over the character: the ball sits in its grip.
            platform::drawPicture(chase.targetX, chase.targetY, artwork.images.riceBallImage, 1);
        }
        // A catch is whole pixels meeting exactly; steps are at most a pixel, so none is missed.
        if (static_cast<std::int32_t>(chase.charX) == chase.targetX &&
            static_cast<std::int32_t>(chase.charY) == chase.targetY) {
            chase.chasing = 0;
            chase.hungerLevel = 1;
            chase.nextLevelPeriods = 1;
        }
    }

    if (chase.chasing == 1) {
        std::int32_t elapsed = clockTenths() - chase.startTenths;
        if (elapsed < 0) elapsed += tenthsPerClockWrap;
        chase.elapsedTenths = elapsed;
        // Reached rather than equal: a pause that skips a boundary must not freeze the level.
        if (elapsed / tenthsPerPeriod >= chase.nextLevelPeriods) {
            ++chase.hungerLevel;
            ++chase.nextLevelPeriods;
        }
    }

    if (chase.bestLevel < chase.hungerLevel) chase.bestLevel = chase.hungerLevel;
    if (chase.bestElapsedTenths < chase.elapsedTenths) chase.bestElapsedTenths = chase.elapsedTenths;
}

void pauseChase() { chase.pauseStartMs = platform::clockMs(); }

void resumeChase() {
    chase.pausedMs = (chase.pausedMs + (platform::clockMs() - chase.pauseStartMs)) & clockMask;
}
