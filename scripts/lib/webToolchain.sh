#!/usr/bin/env bash
# The browser build's tools: Debian's Emscripten, Chromium and fontTools, installed when
# missing, and the environment Debian's emcc needs to run.
#
#   source scripts/lib/webToolchain.sh
#   webInstall [--tests]  # apt-get what is missing (as root, or through sudo); --tests adds
#                         # the other engines the browser tests play the game in
#   webToolchainEnv       # exports what emcc needs; call before any emcc, emcmake or emconfigure

# Xvfb: one browser test needs real windows, whose focus moves (tests/web/game.test.js).
# brotli: the site's precompressed .br copies.
webPackages=(emscripten cmake make pkg-config dpkg-dev python3 python3-fonttools fonts-noto-cjk
             chromium nodejs xvfb brotli)
# The page's checks of play run in Firefox ESR (headless) and WebKitGTK (Safari's engine, in a
# real window under a window manager) too.
webTestPackages=(firefox-esr webkit2gtk-driver openbox)

# shellcheck source=scripts/lib/debianPackages.sh
source "$(dirname "${BASH_SOURCE[0]}")/debianPackages.sh"

webInstall() {
    local wanted=("${webPackages[@]}")
    [[ "${1:-}" == --tests ]] && wanted+=("${webTestPackages[@]}")
    installDebianPackages web "${wanted[@]}"
    # Debian's npm package conflicts with the Node.js that CI images bring, so the npm that
    # comes with Node.js is used; the browser tests need it, the build does not.
    command -v npm >/dev/null || echo "web: no npm found; the browser tests need the npm that comes with Node.js" >&2
    return 0
}

webToolchainEnv() {
    # Debian's emcc finds its JavaScript modules (acorn and friends) only here.
    export NODE_PATH=/usr/share/nodejs
    # emcc is a Python program: Debian's own python3, whatever python3 comes first on PATH.
    export EMSDK_PYTHON=/usr/bin/python3
}

# What the built libraries depend on besides their sources: the compiler and its libraries.
webToolchainVersion() {
    dpkg-query -W -f='${Package}=${Version} ' emscripten clang-14 lld-14 binaryen 2>/dev/null
}
