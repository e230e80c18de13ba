# Sourced by the scripts that build a dependency from Debian's own source package (bash).
#
#   debian_source DEPS PACKAGE VERSION
#
# unpacks Debian's source package PACKAGE, with Debian's patches, under DEPS/src/PACKAGE and
# prints the folder. The packages come from the archive the machine already uses, through a
# private apt configuration under DEPS/src/apt that adds deb-src lines for it, so the machine's
# own apt settings are left as they are. The upstream version must be the one the build is made
# for. Needs dpkg-dev.
#
#   debian_source_revision DEPS PACKAGE
#
# reads the archive's lists again and prints the newest Debian revision of PACKAGE's source
# (e.g. 7.88.1-10+deb12u15), or nothing when the archive cannot be reached.
debian_apt_options() { # deps folder
  local apt=$1/src/apt
  echo -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d" \
       -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
}

debian_apt_setup() { # deps folder
  local apt=$1/src/apt
  [[ -d $apt/lists ]] && return 0
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  # The machine's own archive, as deb-src: one-line and deb822 source lists alike.
  sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
    > "$apt/sources.list" || true
  for list in /etc/apt/sources.list.d/*.sources; do
    if [[ -e $list ]]; then
      sed 's/^Types:.*$/Types: deb-src/' "$list" > "$apt/sources.list.d/$(basename "$list")"
    fi
  done
  # shellcheck disable=SC2046
  apt-get $(debian_apt_options "$1") update >&2
}

debian_source_revision() { # deps folder, source package
  local fresh=0
  if [[ -d $1/src/apt/lists ]]; then
    # shellcheck disable=SC2046
    apt-get $(debian_apt_options "$1") update >&2 && fresh=1
  else
    debian_apt_setup "$1" && fresh=1
  fi
  [[ $fresh == 1 ]] || return 0
  # shellcheck disable=SC2046
  apt-cache $(debian_apt_options "$1") showsrc "$2" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -V | tail -n 1
}

debian_source() { # deps folder, source package, upstream version
  debian_apt_setup "$1"
  local work=$1/src/$2
  rm -rf "$work"
  mkdir -p "$work"
  # shellcheck disable=SC2046
  (cd "$work" && apt-get $(debian_apt_options "$1") source "$2" >&2)
  local folder
  folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "*-$3*" | head -n 1)
  [[ -n $folder ]] || { echo "debian_source: Debian's $2 is not version $3" >&2; exit 1; }
  echo "$folder"
}
