#!/usr/bin/env bash
# The libcurl that the Linux build links: Debian's own curl 7.88.1 source package, built as a
# static library with HTTP and HTTPS over the system's OpenSSL, and HTTP/2 through Debian's static
# libnghttp2 (libnghttp2-dev), and nothing else (no IDN, PSL, LDAP, SSH, Kerberos, compression), so
# that the program loads libssl and libcrypto beyond what Qt loads, where Debian's shared libcurl
# brings 26 libraries. Certificates are checked against the same CA bundle and folder as Debian's
# libcurl uses by default.
#
#   tools/build-curl.sh [DEPS]     (default build/deps of the checkout; libcurl goes to DEPS/curl)
#
# The top CMakeLists looks for it in build/deps/curl. A finished folder is kept while its stamp
# names the options it was made with and the Debian revision that is still the archive's newest:
# every run reads the archive's lists again, so a later Debian security revision of curl is built
# when it comes out; when the archive cannot be reached the folder is kept as it is. Needs dpkg-dev
# (apt-get source), cmake, ninja-build, libssl-dev and libnghttp2-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
deps=$(realpath -m "${1:-build/deps}")
version=7.88.1
prefix=$deps/curl
stamp=$prefix/.zandrel-complete
nghttp2=$(find /usr/lib -name libnghttp2.a -print -quit)
[[ -n $nghttp2 ]] || { echo "build-curl.sh: no static libnghttp2 (install libnghttp2-dev)" >&2; exit 1; }

# Only http and https; the others are left out of the library rather than refused at run time.
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON
  -DCURL_USE_OPENSSL=ON -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF
  -DUSE_NGHTTP2=ON -DNGHTTP2_LIBRARY="$nghttp2"
  -DUSE_NGHTTP3=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF
  -DCURL_USE_GSSAPI=OFF -DUSE_LIBRTMP=OFF -DENABLE_THREADED_RESOLVER=ON
  -DCURL_CA_BUNDLE=/etc/ssl/certs/ca-certificates.crt -DCURL_CA_PATH=/etc/ssl/certs)

source "$top/tools/debian-source.sh"
built=$(head -n 1 "$stamp" 2>/dev/null || true) # "curl REVISION OPTIONS..." of the folder there
revision=$(debian_source_revision "$deps" curl)
if [[ -z $revision ]]; then
  echo "build-curl.sh: the archive cannot be reached; keeping what is built" >&2
  [[ -n $built ]] && exit 0
  exit 1
fi
wanted="curl $revision ${options[*]}"
if [[ $built == "$wanted" ]]; then
  exit 0
fi

source=$(debian_source "$deps" curl "$version")
unpacked=$(basename "$(find "$deps/src/curl" -maxdepth 1 -name 'curl_*.dsc' -print -quit)" .dsc)
if [[ ${unpacked#curl_} != "$revision" ]]; then
  echo "build-curl.sh: apt-get source gave ${unpacked#curl_}, the archive lists $revision" >&2
  exit 1
fi
build=$deps/src/curl-linux-build
rm -rf "$build" "$prefix"
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
cmake --install "$build"
echo "$wanted" > "$stamp"
