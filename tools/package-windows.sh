#!/usr/bin/env bash
# Lays out the Windows program's directory from a cross build and zips it:
#
#   zandrel/zandrel.exe                    the program (GUI subsystem)
#   zandrel/*.dll                          the Qt, libcurl and mingw runtime DLLs it loads, and no others
#   zandrel/platforms/qwindows.dll         Qt's Windows platform
#   zandrel/plugins/imageformats/qjpeg.dll the champion browser's wide pictures are JPEG
#   zandrel/styles/qwindowsvistastyle.dll  the widgets in the look of the Windows they run on
#   zandrel/data/img/, zandrel/data/Center.png, zandrel/zandrel.ini
#   zandrel/使用说明.txt                    the player's readme (tools/windows-package/), in UTF-8 with
#                                          its byte-order mark and CR LF line ends, as Notepad shows it
#   zandrel/sample/1920.txt, zandrel/sample/data/img/tx.bmp
#                                          stand-ins for the component's own dictionary and marker,
#                                          made for the project's test component
#
# The JPEG plugin is not beside platforms/: start-up reads pictures (the trait icons it recolours)
# before the Qt application exists, and Qt then settles its image plugins for the whole run from
# the one folder it knows without an application, plugins/ beside Qt5Core.dll. From the program's
# own folder it would never be loaded, and the browser would show no picture on a first start.
#
# Everything is stripped. What goes beside it is the player's: dm.dll, the automation component.
#
#   tools/package-windows.sh [BUILD_DIR]      (default build/windows-program)
#
# Writes BUILD_DIR/package/zandrel/ and BUILD_DIR/package/zandrel-windows-i686.zip.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build/windows-program}")
out=$build/package
stage=$out/zandrel
zip=$out/zandrel-windows-i686.zip

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[[ -f $build/CMakeCache.txt ]] || { echo "package-windows: $build is not a configured build" >&2; exit 1; }
# The compiler knows where its runtime DLLs are; a toolchain file's compiler is not cached.
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)
objdump=$(cache_value CMAKE_OBJDUMP)
strip=$(cache_value CMAKE_STRIP)
qt=$(realpath "$(cache_value Qt5_DIR)/../../..")
curl=$(realpath "$(cache_value CURL_DIR)/../../..")

rm -rf "$out"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
[[ -f $stage/zandrel.exe ]] || { echo "package-windows: the install made no zandrel.exe" >&2; exit 1; }

{ printf '\xEF\xBB\xBF'; sed 's/\r*$/\r/' tools/windows-package/使用说明.txt; } > "$stage/使用说明.txt"

mkdir -p "$stage/platforms" "$stage/plugins/imageformats" "$stage/styles"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$stage/plugins/imageformats/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# Where a DLL that the program or a plugin imports comes from: Qt, libcurl, or the compiler's
# runtime; any other name is a DLL of Windows itself.
find_dll() {
  local name=$1 candidate
  for candidate in "$qt/bin/$name" "$curl/bin/$name" "$("$compiler" -print-file-name="$name")"; do
    [[ $candidate == /* && -f $candidate ]] && { echo "$candidate"; return; }
  done
  return 0
}

# Follows the import tables from the program and the plugins, one DLL at a time.
pending=("$stage/zandrel.exe" "$stage/platforms/qwindows.dll" "$stage/plugins/imageformats/qjpeg.dll"
         "$stage/styles/qwindowsvistastyle.dll")
while [[ ${#pending[@]} -gt 0 ]]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for name in $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [[ -e $stage/$name ]] && continue
    found=$(find_dll "$name")
    [[ -n $found ]] || continue
    cp "$found" "$stage/$name"
    pending+=("$stage/$name")
  done
done

find "$stage" -name '*.dll' -exec "$strip" --strip-unneeded {} +

(cd "$out" && cmake -E tar cf "$zip" --format=zip zandrel)
echo "package-windows: $zip ($(du -sh "$stage" | cut -f1) unpacked)"
(cd "$stage" && find . -type f | sort | sed 's|^\./|  |')
