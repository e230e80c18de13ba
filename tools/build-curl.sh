#!/usr/bin/env bash
# The libcurl that the Linux build links: Debian's own curl 7.88.1 source package, built as a
# static library with HTTP and HTTPS over the system's OpenSSL and nothing else (no HTTP/2, IDN,
# PSL, LDAP, SSH, Kerberos, compression), so that the program loads libssl and libcrypto beyond
# what Qt loads, where Debian's shared libcurl brings 26 libraries. Certificates are checked
# against the same CA bundle and folder as Debian's libcurl uses by default.
#
#   tools/build-curl.sh [DEPS]     (default build/deps of the checkout; libcurl goes to DEPS/curl)
#
# The top CMakeLists looks for it in build/deps/curl. A finished folder is kept (its stamp holds
# the options it was made with), so a second run costs nothing. Needs dpkg-dev (apt-get source),
# cmake, ninja-build and libssl-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
deps=$(realpath -m "${1:-build/deps}")
version=7.88.1
prefix=$deps/curl
stamp=$prefix/.zandrel-complete

# Only http and https; the others are left out of the library rather than refused at run time.
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON
  -DCURL_USE_OPENSSL=ON -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF
  -DUSE_NGHTTP3=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF
  -DCURL_USE_GSSAPI=OFF -DUSE_LIBRTMP=OFF -DENABLE_THREADED_RESOLVER=ON
  -DCURL_CA_BUNDLE=/etc/ssl/certs/ca-certificates.crt -DCURL_CA_PATH=/etc/ssl/certs)
wanted="curl $version ${options[*]}"
if [[ -f $stamp && $(cat "$stamp") == "$wanted" ]]; then
  exit 0
fi

source "$top/tools/debian-source.sh"
source=$(debian_source "$deps" curl "$version")
build=$deps/src/curl-linux-build
rm -rf "$build" "$prefix"
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
cmake --install "$build"
echo "$wanted" > "$stamp"
