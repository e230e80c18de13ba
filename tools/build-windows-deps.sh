#!/usr/bin/env bash
# The libraries that the 32-bit Windows build links, cross-built for i686-w64-mingw32 into one
# folder that the build's CMAKE_FIND_ROOT_PATH names:
#
#   DEPS/qt5-i686    Qt 5.15.8 qtbase, shared (host tools moc, uic, rcc run on the build machine)
#   DEPS/curl-i686   libcurl 7.88.1, shared, TLS by Windows Schannel, no CA bundle path built in,
#                    HTTP/2 through nghttp2 1.52.0 (Debian's source, a static library inside it)
#   DEPS/prefix      GoogleTest (built from /usr/src/googletest) and nlohmann::json's headers
#
#   tools/build-windows-deps.sh DEPS [--from-source | --engine-only]
#
# --engine-only makes DEPS/prefix alone: what the engine-only cross build (preset windows-cross,
# tools/windows-test.sh) links.
#
# Qt comes from the prebuilt archive in ZANDREL_WINDOWS_TOOLCHAINS (default ../shared/toolchains
# beside the checkout) when it is there; otherwise, or with --from-source, it is rebuilt from
# Debian's own source package (apt-get source, through a private apt configuration that adds
# deb-src lines for the archive the machine already uses). libcurl is always built so, with
# nghttp2 from Debian's source too: the prebuilt archive has no HTTP/2. Every folder that is
# complete is kept (libcurl's while its stamp names the same sources), so a second run costs
# nothing.
#
# Needs g++-mingw-w64-i686, cmake, ninja-build, libgtest-dev, nlohmann-json3-dev; from source also
# dpkg-dev, perl, python3 and make, and about 3 minutes on 15 cores (several times that on 2).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

[[ $# -ge 1 ]] || { echo "usage: $0 DEPS [--from-source | --engine-only]" >&2; exit 2; }
deps=$(realpath -m "$1")
mode=${2:-}
prebuilt=${ZANDREL_WINDOWS_TOOLCHAINS:-$top/../shared/toolchains}
toolchain=$top/cmake/toolchain-i686-mingw.cmake
jobs=$(nproc)

qt_version=5.15.8
curl_version=7.88.1
nghttp2_version=1.52.0
qt_archive=$prebuilt/qt5.15.8-i686-w64-mingw32.tar.xz
curl_stamp="curl $curl_version schannel nghttp2 $nghttp2_version"
mkdir -p "$deps"

# A folder counts as done only once its stamp is written, after everything in it is in place.
done_stamp() { echo "$1/.zandrel-complete"; }

unpack() { # archive, folder it unpacks into
  rm -rf "${deps:?}/$2"
  tar -xJf "$1" -C "$deps"
  touch "$(done_stamp "$deps/$2")"
}

# debian_source DEPS PACKAGE VERSION: Debian's source package unpacked under DEPS/src.
source "$top/tools/debian-source.sh"

build_qt() {
  local source
  source=$(debian_source "$deps" qtbase-opensource-src "$qt_version")
  # A copy of the win32-g++ mkspec that names the -posix compilers, whose standard library has
  # std::thread and std::mutex; installed with Qt, so programs built against it use them too.
  local spec=$source/mkspecs/win32-g++-posix
  cp -r "$source/mkspecs/win32-g++" "$spec"
  cat >> "$spec/qmake.conf" <<'SPEC'

QMAKE_CC   = $${CROSS_COMPILE}gcc-posix
QMAKE_CXX  = $${CROSS_COMPILE}g++-posix
QMAKE_LINK = $${CROSS_COMPILE}g++-posix
QMAKE_LINK_C = $${CROSS_COMPILE}gcc-posix
SPEC
  local build=$deps/src/qtbase-build
  rm -rf "$build" "$deps/qt5-i686"
  mkdir -p "$build"
  # Debian's source lacks the bundled wintab and SQLite copies: no tablet events, no SQLite driver.
  (cd "$build" && "$source/configure" -xplatform win32-g++-posix -device-option CROSS_COMPILE=i686-w64-mingw32- \
     -release -opensource -confirm-license -nomake examples -nomake tests -no-opengl -no-dbus -qt-zlib \
     -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-openssl -no-icu -no-fontconfig \
     -no-sql-sqlite -no-sql-odbc -no-feature-tabletevent -shared -prefix "$deps/qt5-i686" &&
   make -j "$jobs" && make install)
  touch "$(done_stamp "$deps/qt5-i686")"
}

# nghttp2's library alone, static, for libcurl to take in.
build_nghttp2() {
  local source
  source=$(debian_source "$deps" nghttp2 "$nghttp2_version")
  local build=$deps/src/nghttp2-build
  rm -rf "$build" "$deps/src/nghttp2-i686"
  # Its clock: Windows' GetTickCount64. With mingw-w64's clock_gettime found as well, 1.52.0's
  # nghttp2_time.c calls a fallback it never defines.
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/src/nghttp2-i686" -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=ON \
    -DENABLE_SHARED_LIB=OFF -DENABLE_DOC=OFF -DENABLE_EXAMPLES=OFF -DHAVE_CLOCK_GETTIME=0
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

build_curl() {
  build_nghttp2
  local nghttp2=$deps/src/nghttp2-i686
  local library
  library=$(find "$nghttp2" -name 'libnghttp2*.a' -print -quit)
  local source
  source=$(debian_source "$deps" curl "$curl_version")
  local build=$deps/src/curl-build
  rm -rf "$build" "$deps/curl-i686"
  # Without the two CA options the build machine's CA bundle path would be baked into the library.
  # NGHTTP2_STATICLIB: nghttp2's headers declare no DLL imports for the static library.
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/curl-i686" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_DISABLE_LDAP=ON -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
    -DCURL_ZSTD=OFF -DUSE_NGHTTP2=ON -DNGHTTP2_INCLUDE_DIR="$nghttp2/include" -DNGHTTP2_LIBRARY="$library" \
    -DCMAKE_C_FLAGS=-DNGHTTP2_STATICLIB -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  echo "$curl_stamp" > "$(done_stamp "$deps/curl-i686")"
}

if [[ $mode != --engine-only ]]; then
  if [[ ! -e $(done_stamp "$deps/qt5-i686") ]]; then
    if [[ $mode != --from-source && -f $qt_archive ]]; then unpack "$qt_archive" qt5-i686; else build_qt; fi
  fi
  if [[ $(cat "$(done_stamp "$deps/curl-i686")" 2>/dev/null) != "$curl_stamp" ]]; then
    build_curl
  fi
fi

# GoogleTest cross-built from Debian's sources.
prefix=$deps/prefix
if [[ ! -f $prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$deps/src/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build "$deps/src/googletest"
  cmake --install "$deps/src/googletest"
fi

# nlohmann::json is header-only: its headers folder alone and Debian's package files beside it,
# so that the cross build never sees the rest of the build machine's /usr/include.
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
rm -rf "$prefix/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
