// The text column beside the field: this chase, the best of the run, and the quit hint.
#pragma once

// The column's fixed texts, as the Shift-JIS bytes the platform takes.
namespace hudText {
inline constexpr const char* elapsedLabel = "\x8c\x6f\x89\xdf\x8e\x9e\x8a\xd4";       // "経過時間"
inline constexpr const char* levelLabel = "\x8b\xf3\x95\xa0\x83\x8c\x83\x78\x83\x8b";  // "空腹レベル"
inline constexpr const char* bestLabel = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41";   // "ハイスコア"
inline constexpr const char* quitHint =
    "\x82\xe2\x82\xdf\x82\xe9\x81\x48\x81\x69" "Esc" "\x83\x4c\x81\x5b\x81\x6a";  // "やめる？（Escキー）"
inline constexpr const char* levelFormat = "Lv %d";
}  // namespace hudText

// Where each line of the column goes: one line every 20 px from the top, a blank line
// before the best values, and the quit hint on the window's last line.
namespace hudLayout {
inline constexpr int columnX = 480;
inline constexpr int lineHeight = 20;
inline constexpr int elapsedLabelY = 5;
inline constexpr int elapsedY = elapsedLabelY + lineHeight;
inline constexpr int levelLabelY = elapsedY + lineHeight;
inline constexpr int levelY = levelLabelY + lineHeight;
inline constexpr int bestLabelY = levelY + 2 * lineHeight;
inline constexpr int bestElapsedLabelY = bestLabelY + lineHeight;
inline constexpr int bestElapsedY = bestElapsedLabelY + lineHeight;
inline constexpr int bestLevelLabelY = bestElapsedY + lineHeight;
inline constexpr int bestLevelY = bestLevelLabelY + lineHeight;
inline constexpr int quitHintY = 480 - 5 - lineHeight;
// Every line's top, in the order drawHud draws them.
inline constexpr int lineTops[] = {elapsedLabelY,     elapsedY,     levelLabelY,
                                   levelY,            bestLabelY,   bestElapsedLabelY,
                                   bestElapsedY,      bestLevelLabelY, bestLevelY,
                                   quitHintY};
}  // namespace hudLayout

// Called by the screen step once per Playing frame, right after updateChase.
void drawHud();
