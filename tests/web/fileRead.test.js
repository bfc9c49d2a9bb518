// The page's file reading (platform/web/fileRead.cpp) against the table every target runs
// (tests/fileRead/), built with Emscripten and run under node on the same memory file system
// the page preloads its pictures into.
import { test } from "node:test";
import assert from "node:assert/strict";

import { runNodeProgram } from "./webBuild.js";

test("the page reads files as every target does", () => {
  const run = runNodeProgram("fileReadTests");
  assert.equal(run.status, 0, run.output);
  // A filter or a build that left the table out would pass with nothing run.
  assert.doesNotMatch(run.output, /Running 0 tests/, run.output);
});
