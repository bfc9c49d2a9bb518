// The checks of play in WebKitGTK, Safari's engine: its MiniBrowser in a real window, driven
// through WebDriver (webkit.js).
import { playChecks } from "./playChecks.js";
import { launchWebKit } from "./webkit.js";

playChecks("WebKitGTK", launchWebKit, {
  touch: "WebKitGTK's WebDriver turns a touch pointer into mouse events, so it cannot tap",
});
