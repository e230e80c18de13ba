#!/usr/bin/env bash
# The libraries that the 32-bit Windows build links, cross-built for i686-w64-mingw32 into one
# folder that the build's CMAKE_FIND_ROOT_PATH names:
#
#   DEPS/qt5-i686    Qt 5.15.8 qtbase, shared (host tools moc, uic, rcc run on the build machine)
#   DEPS/curl-i686   libcurl 7.88.1, shared, TLS by Windows Schannel, no CA bundle path built in
#   DEPS/prefix      GoogleTest (built from /usr/src/googletest) and nlohmann::json's headers
#
#   tools/build-windows-deps.sh DEPS [--from-source | --engine-only]
#
# --engine-only makes DEPS/prefix alone: what the engine-only cross build (preset windows-cross,
# tools/windows-test.sh) links.
#
# Qt and libcurl come from the prebuilt archives in ZANDREL_WINDOWS_TOOLCHAINS (default
# ../shared/toolchains beside the checkout) when they are there; otherwise, or with
# --from-source, they are rebuilt from Debian's own source packages (apt-get source, through a
# private apt configuration that adds deb-src lines for the archive the machine already uses).
# Every folder that is complete is kept, so a second run costs nothing.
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
qt_archive=$prebuilt/qt5.15.8-i686-w64-mingw32.tar.xz
curl_archive=$prebuilt/curl-7.88.1-i686-w64-mingw32-schannel.tar.xz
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

build_curl() {
  local source
  source=$(debian_source "$deps" curl "$curl_version")
  local build=$deps/src/curl-build
  rm -rf "$build" "$deps/curl-i686"
  # Without the two CA options the build machine's CA bundle path would be baked into the library.
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/curl-i686" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_DISABLE_LDAP=ON -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
    -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  touch "$(done_stamp "$deps/curl-i686")"
}

if [[ $mode != --engine-only ]]; then
  if [[ ! -e $(done_stamp "$deps/qt5-i686") ]]; then
    if [[ $mode != --from-source && -f $qt_archive ]]; then unpack "$qt_archive" qt5-i686; else build_qt; fi
  fi
  if [[ ! -e $(done_stamp "$deps/curl-i686") ]]; then
    if [[ $mode != --from-source && -f $curl_archive ]]; then unpack "$curl_archive" curl-i686; else build_curl; fi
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
