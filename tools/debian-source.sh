# Sourced by the scripts that build a dependency from Debian's own source package (bash).
#
#   debian_source DEPS PACKAGE VERSION
#
# unpacks Debian's source package PACKAGE, with Debian's patches, under DEPS/src/PACKAGE and
# prints the folder. The packages come from the archive the machine already uses, through a
# private apt configuration under DEPS/src/apt that adds deb-src lines for it, so the machine's
# own apt settings are left as they are. The upstream version must be the one the build is made
# for. Needs dpkg-dev.
debian_source() { # deps folder, source package, upstream version
  local apt=$1/src/apt
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  if [[ ! -d $apt/lists ]]; then
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    # The machine's own archive, as deb-src: one-line and deb822 source lists alike.
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
      > "$apt/sources.list" || true
    for list in /etc/apt/sources.list.d/*.sources; do
      if [[ -e $list ]]; then
        sed 's/^Types:.*$/Types: deb-src/' "$list" > "$apt/sources.list.d/$(basename "$list")"
      fi
    done
    apt-get "${options[@]}" update >&2
  fi
  local work=$1/src/$2
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get "${options[@]}" source "$2" >&2)
  local folder
  folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "*-$3*" | head -n 1)
  [[ -n $folder ]] || { echo "debian_source: Debian's $2 is not version $3" >&2; exit 1; }
  echo "$folder"
}
