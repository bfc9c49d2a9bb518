// What the display adapter's device ID says about the hardware behind it, kept apart from the
// calls so that it is tested as it stands.
#pragma once

namespace platform {

// True when deviceId (as EnumDisplayDevicesW gives it, "PCI\VEN_10DE&DEV_2484&...") names a
// PCI device of a graphics maker: not Microsoft's software adapters (vendor 1414), not Wine's
// stand-in without a GPU (vendor 0000), not a virtual or remote display with no PCI ID at all.
bool namesAGraphicsCard(const wchar_t* deviceId);

}  // namespace platform
