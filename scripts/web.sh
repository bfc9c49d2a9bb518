#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (and build-web/milfeda-web.zip, the same
# files for game portals) and serves it on http://127.0.0.1:8000/ as a static host would:
# precompressed copies with Content-Encoding, each file with its type (platform/web/serve.py).
#
#   bash scripts/web.sh               build, then serve until Ctrl+C
#   bash scripts/web.sh --build-only  build only
#   bash scripts/web.sh --test        build, then run the browser tests (headless Chromium; the
#                                     checks of play also in Firefox ESR and WebKitGTK)
#   bash scripts/web.sh --build-tests build the site and the tests' site, and ready the tests
#   bash scripts/web.sh --packages    print the Debian packages it and its tests need
#   bash scripts/web.sh --bench [...] build, then measure it in headless Chromium (arguments go
#                                     to bench/web/measure.js; figures in docs/performance.md);
#                                     the tests' site is built too, for the walk's speed
#   bash scripts/web.sh --screenshots build, then write docs/screenshot-web-*.png
#
# Installs what is missing with apt-get, and builds the libraries once into ~/.cache/milfeda.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
case "${1:-}" in
    "") ;;
    --build-only) mode=build ;;
    --test) mode=test ;;
    --build-tests) mode=build-tests ;;
    --packages) mode=packages ;;
    --bench) mode=bench; shift ;;
    --screenshots) mode=screenshots ;;
    *) echo "usage: bash scripts/web.sh [--build-only | --test | --build-tests | --bench [options] | --screenshots | --packages]" >&2
       exit 2 ;;
esac

source scripts/lib/debianSource.sh
source scripts/lib/webToolchain.sh
source scripts/lib/webDependencies.sh

if [[ $mode == packages ]]; then
    printf '%s\n' "${webPackages[@]}" "${webTestPackages[@]}"
    exit 0
fi
if [[ $mode == test || $mode == build-tests ]]; then webInstall --tests; else webInstall; fi
webToolchainEnv
prefix=$(webDependencies)

build=build-web
mkdir -p "$build"
# CMake keeps what pkg-config said: libraries built anew (new versions, a new recipe) need a
# fresh configuration.
if [[ "$(cat "$build/libraries" 2>/dev/null)" != "$prefix" ]]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    echo "$prefix" > "$build/libraries"
fi
onIf() { [[ " $* " == *" $mode "* ]] && echo ON || echo OFF; }
# The libraries' pkg-config files, and never the machine's own; GoogleTest's CMake package for
# the tests run under node.
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH="" emcmake cmake -S . -B "$build" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DMILFEDA_TARGET=web -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=OFF \
    -DGTest_DIR="$prefix/lib/cmake/GTest" \
    -DMILFEDA_WEB_TESTS="$(onIf test build-tests bench)" -DMILFEDA_WEB_BENCH="$(onIf bench)" >/dev/null
cmake --build "$build" -j"$webJobs"

# What ships besides the program: the licences of everything in it (packaging/licences.py), each
# library's own text from the source tree it was built from, the face's and the game's.
licenceTrees=$(webLicenceTrees)
mapfile -t licenceTrees <<< "$licenceTrees"
/usr/bin/python3 packaging/licences.py text "$build/site/licences.txt" --lf Milfeda "${licenceTrees[@]}" \
    face="$build/MilfedaColumn-Regular.otf"

# Each site finished as it is published: the licences page, the icons, the manifest, the
# offline worker over the final files, and their precompressed copies. The tests' site gets
# the same licences, so that its pages are the published ones.
for site in "$build/site" "$build/test-site"; do
    [[ -d $site ]] || continue
    [[ $site == "$build/site" ]] || cp "$build/site/licences.txt" "$site/licences.txt"
    /usr/bin/python3 platform/web/site.py finish "$site" packaging/icons
done
# The form game portals take for an HTML5 game: the site's files, index.html at the root.
/usr/bin/python3 platform/web/site.py zip "$build/site" "$build/milfeda-web.zip"

case $mode in
    build)
        echo "Built $build/site/ and $build/milfeda-web.zip" ;;
    build-tests)
        echo "Built $build/site/, $build/test-site/ and $build/milfeda-web.zip" ;;&
    test|build-tests|bench|screenshots)
        # puppeteer-core alone, at the version the lock file pins; it drives Debian's Chromium
        # and Firefox ESR and downloads no browser of its own.
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) ;;&
    test)
        MILFEDA_WEB_BUILD="$PWD/$build" node --test tests/web/ ;;
    bench)
        node bench/web/measure.js "$build" "$@" ;;
    screenshots)
        node tests/web/takeScreenshots.js "$build/site" docs ;;
    serve)
        echo "Serving $build/site/ on http://127.0.0.1:8000/ (Ctrl+C stops)"
        exec /usr/bin/python3 platform/web/serve.py "$build/site" 8000 ;;
esac
