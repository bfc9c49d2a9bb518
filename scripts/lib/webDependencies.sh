#!/usr/bin/env bash
# The browser build's libraries (zlib, libpng, FreeType, SDL2, SDL2_ttf, and GoogleTest for the
# tests run under node), built static from Debian's source packages with Emscripten, once, into
# a cache keyed by their versions, the toolchain's and this recipe's. MILFEDA_JOBS sets the
# parallel compiles (default: one a processor), here and in the game's build (webJobs).
#
#   source scripts/lib/webDependencies.sh
#   prefix=$(webDependencies)   # ~/.cache/milfeda/web-<key>, with include/ and lib/
#   trees=$(webLicenceTrees)    # NAME=TREE lines for packaging/licences.py
#
# Needs scripts/lib/debianSource.sh and scripts/lib/webToolchain.sh sourced first. The build
# goes to a temporary folder renamed into place at the end, so a half build never looks done.

webSources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf googletest)
webRecipe=${BASH_SOURCE[0]}
webJobs=${MILFEDA_JOBS:-$(nproc)}

webDependenciesKey() {
    local package
    {
        for package in "${webSources[@]}"; do
            echo "$package=$(debianSourceVersion "$package")"
        done
        webToolchainVersion
        cat "$webRecipe"
    } | sha256sum | cut -c1-16
}

webDependencies() {
    local key prefix
    key=$(webDependenciesKey) || return 1
    prefix=$milfedaCache/web-$key
    [[ -d $prefix ]] && { echo "$prefix"; return 0; }
    mkdir -p "$milfedaCache"
    # One build at a time: a second caller waits, then finds the first one's result.
    (
        flock 9
        [[ -d $prefix ]] && exit 0
        local stage=$prefix.partial
        rm -rf "$stage"
        mkdir -p "$stage/build"
        local log=$stage/build.log
        echo "web: building the libraries into $prefix (log: $log)" >&2
        if ! webBuildAll "$stage" >"$log" 2>&1; then
            tail -n 40 "$log" >&2
            echo "web: the library build failed; the whole log is $log" >&2
            exit 1
        fi
        rm -rf "$stage/build"
        mv "$stage" "$prefix"
    ) 9>"$milfedaCache/web.lock" || return 1
    echo "$prefix"
}

# Smallest code, optimised again across libraries and game at link time; the sources' and the
# build's folders, all in the cache, named from there on (assertions name their files).
webFlags="-Oz -flto -ffile-prefix-map=$milfedaCache/="

webCmake() {
    local source=$1 build=$2 prefix=$3
    shift 3
    # What the libraries look up through pkg-config comes from here, never from the machine.
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S "$source" -B "$build" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_C_FLAGS_MINSIZEREL="$webFlags -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_MINSIZEREL="$webFlags -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$build" -j"$webJobs" && cmake --install "$build"
}

webBuildZlib() {
    local prefix=$1 build=$2 source
    source=$(debianSource zlib) || return 1
    cp -a "$source" "$build/zlib"
    (cd "$build/zlib" && CFLAGS="$webFlags" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$webJobs" libz.a && emmake make install)
}

webBuildPng() {
    local prefix=$1 build=$2 source
    source=$(debianSource libpng1.6) || return 1
    webCmake "$source" "$build/png" "$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

# Only what the text column needs: OpenType/CFF outlines (the subset face), hinted by the
# CFF driver's own hinter and rasterised with coverage. The module list decides what the
# link keeps; the other modules are compiled but never referenced. zlib is the one libpng
# uses: FreeType's own copy would clash with it in the link.
webBuildFreetype() {
    local prefix=$1 build=$2 source
    source=$(debianSource freetype) || return 1
    mkdir -p "$build/ftconfig"
    cat > "$build/ftconfig/webModules.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
    local moduleFlags="-DFT_CONFIG_MODULES_H=\\\"$build/ftconfig/webModules.h\\\""
    webCmake "$source" "$build/freetype" "$prefix" \
        -DCMAKE_C_FLAGS="$moduleFlags" \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# The video, render, events, timers, joystick and file parts, drawing with the software
# renderer only: audio, haptics, sensors, power, locale, shared objects, threads, OpenGL ES
# and the rest are off. Of the blitters, only those the software renderer uses on 32-bit
# pixels stay (alpha blending, and converting between 32-bit formats): none for palettes,
# 16-bit pixels, run-length encoding or YUV, and none of the generated combinations.
# Its configure script, not its CMake build: measured here, CMake's checks take twice as long
# (6 minutes against 3), each one a CMake project of its own. LDFLAGS=-O0 comes last in each
# check's link and spares the 270 checks the size optimisation of their test programs (352 s
# against 203 s, the same SDL_config.h); the library, a static archive, links nothing.
webBuildSdl() {
    local prefix=$1 build=$2 source
    source=$(debianSource libsdl2) || return 1
    local blitters="-DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0"
    blitters+=" -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0"
    mkdir -p "$build/sdl"
    (cd "$build/sdl" && CFLAGS="$webFlags -DNDEBUG $blitters" LDFLAGS=-O0 emconfigure "$source/configure" \
        --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
        --disable-audio --disable-haptic --disable-sensor --disable-power --disable-locale \
        --disable-misc --disable-filesystem --disable-loadso --disable-hidapi \
        --disable-pthreads --disable-cpuinfo --disable-assembly --disable-joystick-virtual \
        --disable-video-opengl --disable-video-opengles --disable-video-dummy \
        --disable-video-offscreen --disable-diskaudio --disable-dummyaudio &&
        emmake make -j"$webJobs" && emmake make install)
}

webBuildSdlTtf() {
    local prefix=$1 build=$2 source version
    source=$(debianSource libsdl2-ttf) || return 1
    version=${source##*libsdl2-ttf-}
    webCmake "$source" "$build/ttf" "$prefix" \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" || return 1
    # Its static build writes no pkg-config file.
    cat > "$prefix/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_ttf
Description: TrueType and OpenType text for SDL2, through FreeType
Version: ${version%%+*}
Requires: sdl2 freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
EOF
}

# For the tests only, which run under node: never linked into the page. Without threads, which
# the page's build has none of.
webBuildGtest() {
    local prefix=$1 build=$2 source
    source=$(debianSource googletest) || return 1
    webCmake "$source" "$build/googletest" "$prefix" \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}

# The pkg-config files name the folder they were installed into, which is renamed once the
# build is done: they name their own place instead.
webRelocatePkgConfig() {
    local prefix=$1
    sed -i "s|$prefix|\${pcfiledir}/../..|g" "$prefix"/lib/pkgconfig/*.pc
}

# The source trees the licences of what the page ships are read from (packaging/licences.py),
# as COMPONENT=TREE lines: the libraries' own, and Emscripten's for its runtime and C library.
webLicenceTrees() {
    local pair tree
    for pair in SDL2:libsdl2 SDL2_ttf:libsdl2-ttf FreeType:freetype libpng:libpng1.6 zlib:zlib \
        Emscripten:emscripten; do
        tree=$(debianSource "${pair#*:}") || return 1
        echo "${pair%%:*}=$tree"
    done
}

webBuildAll() (
    # The stage is renamed once done: the game finds the libraries through their pkg-config
    # files, made to name their own place; the CMake files of the libraries still name the
    # stage, and only serve the libraries built after them here.
    local prefix=$1 build=$1/build step
    set -x
    for step in webBuildZlib webBuildPng webBuildFreetype webBuildSdl webBuildSdlTtf webBuildGtest \
        webRelocatePkgConfig; do
        local started=$SECONDS
        "$step" "$prefix" "$build" || return 1
        echo "web: $step took $((SECONDS - started)) s"
    done
)
