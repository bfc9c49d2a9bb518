// The display adapter's device ID, read for its PCI vendor.
#include "platform/windows/displayAdapter.h"

#include <cwchar>
#include <cwctype>

namespace platform {

bool namesAGraphicsCard(const wchar_t* deviceId) {
    if (deviceId == nullptr) return false;
    constexpr const wchar_t* prefix = L"PCI\\VEN_";
    constexpr int prefixLength = 8;
    for (int i = 0; i < prefixLength; ++i)
        if (std::towupper(deviceId[i]) != prefix[i]) return false;
    unsigned vendor = 0;
    for (int i = prefixLength; i < prefixLength + 4; ++i) {
        if (!std::iswxdigit(deviceId[i])) return false;
        const wchar_t digit = std::towupper(deviceId[i]);
        vendor = vendor * 16 + (digit <= L'9' ? digit - L'0' : digit - L'A' + 10);
    }
    constexpr unsigned noVendor = 0x0000;   // Wine without a GPU to name
    constexpr unsigned microsoft = 0x1414;  // the Basic Display and Basic Render adapters
    return vendor != noVendor && vendor != microsoft;
}

}  // namespace platform
