#!/usr/bin/env bash
# Builds Finbite for the browser (WebAssembly) with Debian's emscripten.
#
# The C and C++ libraries the game uses come from Debian's own source packages. They are
# fetched with a private apt state (nothing under /etc changes) and built once into
# build/web-deps/; later runs reuse them and rebuild only the game. The page ends up in
# build/web/site/ (index.html and everything it loads).
#
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

deps=$root/build/web-deps
prefix=$deps/prefix
out=$root/build/web
site=$out/site
jobs=${FINBITE_JOBS:-$(nproc 2>/dev/null || echo 2)}

log() { echo "build-web: $*"; }

# --- packages -------------------------------------------------------------------------------
web_packages="emscripten chromium tcl dpkg-dev fonttools"
# The browser test drives chromium from node; npm comes with some node packages already.
command -v npm >/dev/null || web_packages+=" npm"
FINBITE_EXTRA_PACKAGES=$web_packages scripts/install-deps.sh

export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-}
[[ -z "$EM_CACHE" ]] && unset EM_CACHE

# --- Debian source packages, private apt state ----------------------------------------------
fetch_sources() {
    local apt=$deps/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
    local uri
    uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
    if [[ -z "$uri" ]]; then
        uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n1)
    fi
    uri=${uri:-http://deb.debian.org/debian}
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main" >"$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
    log "fetching Debian source packages (apt's output: build/web-deps/logs/fetch.log)"
    mkdir -p "$deps/logs"
    local fetch_log=$deps/logs/fetch.log
    (
        apt-get "${opts[@]}" -qq update &&
            (cd "$deps/src" && apt-get "${opts[@]}" -qq source --download-only \
                libsdl2 libsdl2-ttf freetype box2d sqlite3 zlib glm cli11 nlohmann-json3) &&
            for dsc in "$deps/src"/*.dsc; do
                (cd "$deps/src" && dpkg-source --no-check -x "$(basename "$dsc")") || exit 1
            done
    ) >"$fetch_log" 2>&1 || {
        echo "build-web: fetching the source packages failed; the end of its log:" >&2
        tail -n 20 "$fetch_log" >&2
        exit 1
    }
    touch "$deps/src/.fetched"
}

srcdir() { # the unpacked tree of a source package: srcdir NAME-PREFIX
    local d
    for d in "$deps/src/$1"-[0-9]*/; do
        [[ -d "$d" ]] && { echo "${d%/}"; return; }
    done
    echo "build-web: source of $1 not found" >&2
    exit 1
}

# Runs one dependency's build unless its stamp exists.
step() {
    local name=$1
    shift
    [[ -f "$deps/stamps/$name" ]] && return 0
    log "building $name"
    local t0=$SECONDS
    ("$@") >"$deps/logs/$name.log" 2>&1 || {
        echo "build-web: building $name failed; the end of its log:" >&2
        tail -n 40 "$deps/logs/$name.log" >&2
        exit 1
    }
    touch "$deps/stamps/$name"
    log "$name done in $((SECONDS - t0)) s"
}

cmake_dep() { # cmake_dep SOURCE_DIR BUILD_NAME [cmake args...]
    local src=$1 name=$2
    shift 2
    rm -rf "$deps/build/$name"
    emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$deps/build/$name" -j "$jobs"
    cmake --install "$deps/build/$name"
}

build_zlib() {
    local src
    src=$(srcdir zlib)
    rm -rf "$deps/build/zlib" && cp -a "$src" "$deps/build/zlib"
    cd "$deps/build/zlib"
    CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix"
    emmake make -j "$jobs" libz.a
    emmake make install-libLTLIBRARIES install-static 2>/dev/null || {
        mkdir -p "$prefix/lib" "$prefix/include"
        cp libz.a "$prefix/lib/"
        cp zlib.h zconf.h "$prefix/include/"
    }
}

build_freetype() {
    cmake_dep "$(srcdir freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

build_sdl2() {
    # Only what the game uses: video with the renderer, events, audio, timers, joystick
    # (gamepads). The rest is off, which also skips their configure checks.
    cmake_dep "$(srcdir libsdl2)" sdl2 -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
        -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_HIDAPI=OFF -DSDL_FILESYSTEM=ON \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=ON -DSDL_CPUINFO=ON
}

build_sdl2_ttf() {
    cmake_dep "$(srcdir libsdl2-ttf)" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON -DBUILD_SHARED_LIBS=OFF \
        -DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

build_box2d() {
    cmake_dep "$(srcdir box2d)" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
}

build_sqlite() {
    # The native configure makes the amalgamation (it needs tclsh); emcc compiles that.
    local src work=$deps/build/sqlite
    src=$(srcdir sqlite3)
    rm -rf "$work" && mkdir -p "$work/native"
    (cd "$work/native" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c)
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
        -c "$work/native/sqlite3.c" -o "$work/sqlite3.o"
    mkdir -p "$prefix/lib" "$prefix/include"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$work/native/sqlite3.h" "$work/native/sqlite3ext.h" "$prefix/include/"
}

build_headers() {
    cmake_dep "$(srcdir glm)" glm -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
    cmake_dep "$(srcdir cli11)" cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
        -DCLI11_BUILD_DOCS=OFF -DCLI11_SINGLE_FILE=OFF -DCLI11_PRECOMPILED=OFF
    cmake_dep "$(srcdir nlohmann-json3)" json -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_dependencies() {
    mkdir -p "$deps/stamps" "$deps/logs" "$deps/build"
    [[ -f "$deps/src/.fetched" ]] || fetch_sources
    step zlib build_zlib
    step freetype build_freetype
    step sdl2 build_sdl2
    step sdl2-ttf build_sdl2_ttf
    step box2d build_box2d
    step sqlite build_sqlite
    step headers build_headers
}

t_start=$SECONDS
build_dependencies
log "dependencies ready ($((SECONDS - t_start)) s)"
[[ "${FINBITE_WEB_DEPS_ONLY:-0}" == 1 ]] && exit 0

# --- the fonts, cut down to the characters the game's texts use ------------------------------
subset_fonts() {
    local fonts=$out/fonts
    mkdir -p "$fonts"
    local chars=$out/fonts/characters.txt
    # Every printable ASCII character, and every other character in the game's sources.
    python3 - "$chars" src <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for p in pathlib.Path(sys.argv[2]).rglob('*'):
    if p.suffix in ('.cpp', '.h'):
        chars |= {c for c in p.read_text(encoding='utf-8') if ord(c) > 0x7f}
pathlib.Path(sys.argv[1]).write_text(''.join(sorted(chars)), encoding='utf-8')
PY
    local f
    for f in DejaVuSans DejaVuSans-Bold; do
        if [[ ! -f "$fonts/$f.ttf" || "$chars" -nt "$fonts/$f.ttf" ]]; then
            pyftsubset "/usr/share/fonts/truetype/dejavu/$f.ttf" --text-file="$chars" \
                --layout-features='kern,liga' --no-hinting --desubroutinize \
                --drop-tables+=FFTM --output-file="$fonts/$f.ttf"
        fi
    done
}

build_game() {
    log "building the game"
    emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DFINBITE_BUILD_TESTS=OFF -DFINBITE_BUILD_BENCH=OFF \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DFINBITE_WEB_FONT_DIR="$out/fonts" >"$out/configure.log" 2>&1 || {
        cat "$out/configure.log" >&2
        exit 1
    }
    cmake --build "$out/game" -j "$jobs" --target finbite_web make_icon
}

# --- the page ---------------------------------------------------------------------------------
assemble_site() {
    rm -rf "$site.new" && mkdir -p "$site.new"
    cp "$root"/web/index.html "$root"/web/storage.js "$root"/web/page.js "$root"/web/manifest.webmanifest "$site.new/"
    cp "$out"/game/web/finbite.js "$out"/game/web/finbite.wasm "$out"/game/web/finbite.data "$site.new/"
    local s
    for s in 192 512; do
        node "$out/game/web/make_icon.js" "$site.new/icon-$s.png" "$s"
    done
    # The offline copy (sw.js) keeps each build whole: version.json names the build's files and
    # its version, which changes whenever one of them does (sw.js included) and is also written
    # into page.js, so the running page can say which build it is.
    cp "$root/web/sw.js" "$site.new/"
    local files version
    files=$(cd "$site.new" && ls | sort)
    version=$(cd "$site.new" && cat $files | sha256sum | cut -c1-16)
    python3 - "$site.new" "$version" $files <<'PY'
import json, os, sys
site, version, files = sys.argv[1], sys.argv[2], sys.argv[3:]
cached = [f for f in files if f not in ('index.html', 'sw.js')]
build = {'version': version, 'files': ['./'] + cached + ['index.html']}
with open(os.path.join(site, 'version.json'), 'w') as f:
    json.dump(build, f)
page = os.path.join(site, 'page.js')
text = open(page).read()
if "'@VERSION@'" not in text:
    sys.exit('build-web: page.js has no @VERSION@ to stamp')
open(page, 'w').write(text.replace("'@VERSION@'", "'" + version + "'"))
PY
    # Precompressed copies for the server (scripts/lib/serve_web.py); the pictures are
    # compressed already.
    for f in "$site.new"/*; do
        [[ "$f" == *.png ]] || gzip -9 -n -k "$f"
    done
    rm -rf "$site" && mv "$site.new" "$site"
}

report_size() {
    local total=0 f n
    for f in "$site"/*; do
        [[ "$f" == *.gz ]] && continue
        n=$(gzip -9c "$f" | wc -c)
        total=$((total + n))
    done
    local plain
    plain=$(find "$site" -maxdepth 1 -type f ! -name '*.gz' -printf '%s\n' | awk '{ s += $1 } END { print s }')
    log "page: $plain bytes, $total bytes gzipped, in build/web/site/"
}

subset_fonts
build_game
assemble_site
report_size
log "done in $((SECONDS - t_start)) s"
