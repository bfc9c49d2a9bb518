// Which display adapters may have hardware OpenGL behind them, read from their device IDs.
#include "platform/windows/displayAdapter.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayAdapter, OnlyAGraphicsMakersPciDeviceCounts) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"PCI\\VEN_10DE&DEV_2484&SUBSYS_146B10DE&REV_A1", true},  // NVIDIA
        {L"PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1", true},  // AMD
        {L"pci\\ven_8086&dev_9a49", true},                         // Intel, as some drivers spell it
        {L"PCI\\VEN_1414&DEV_008C&SUBSYS_00000000&REV_00", false}, // Microsoft Basic Render
        {L"PCI\\VEN_0000&DEV_0000&SUBSYS_00000000&REV_00", false}, // Wine with no GPU to name
        {L"ROOT\\BasicDisplay", false},
        {L"VMBUS\\{da0a7802-e377-4aac-8e77-0558eb1073f8}", false}, // Hyper-V's synthetic video
        {L"PCI\\VEN_10", false},                                   // cut short
        {L"PCI\\VEN_XYZW&DEV_0000", false},
        {L"", false},
        {nullptr, false},
    };
    for (const auto& [deviceId, card] : cases) {
        EXPECT_EQ(platform::namesAGraphicsCard(deviceId), card)
            << (deviceId ? ::testing::PrintToString(std::wstring(deviceId)) : "null");
    }
}

}  // namespace
