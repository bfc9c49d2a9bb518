// The web build the tests run against, named in one place: MILFEDA_WEB_BUILD (scripts/web.sh
// sets it), else build-web/ at the repository's root; the tests' site and the programs built to
// run under node are where the build puts them in it.
import { spawnSync } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const webBuild = process.env.MILFEDA_WEB_BUILD ?? join(root, "build-web");
export const testSite = join(webBuild, "test-site");

// Runs a program of the build's tests/ folder (platform/web/sites.cmake) under node, as
// { status, stdout, output }. Emscripten's loader reads the .wasm beside the program through
// node's file system only with fetch off.
export function runNodeProgram(name, args = []) {
  const program = join(webBuild, "tests", `${name}.js`);
  const run = spawnSync(process.execPath, ["--no-experimental-fetch", program, ...args], { encoding: "utf8" });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, output: run.stdout + run.stderr };
}
