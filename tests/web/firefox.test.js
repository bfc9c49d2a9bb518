// The checks of play (playChecks.js) in Firefox ESR, driven over WebDriver BiDi.
import { playChecks } from "./playChecks.js";
import { launchFirefox } from "./firefox.js";

playChecks("Firefox ESR", launchFirefox);
