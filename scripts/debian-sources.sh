# Sourced by the scripts that cross-build the game's libraries (windows-deps.sh,
# web-deps.sh): Debian's own source packages of the versions the Linux build links,
# fetched through a private deb-src list so the system's apt set-up stays as it is.
# The caller defines step (a progress line), fail (the end of $log, then exit) and log.

# source_versions DEV...: src_of[source package]=its version, for each development package.
declare -A src_of
source_versions() {
  local dev line
  for dev in "$@"; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev")
    src_of[${line%% *}]=${line#* }
  done
}

# fetch_sources WORK: unpacks each package of src_of into WORK/src/<package>.
fetch_sources() {
  local work=$1 apt_dir=$1/apt mirror p dsc upstream
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  # Only the main archive: its security mirror serves no sources here.
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  cat > "$apt_dir/parts/debian-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  step "fetching the source packages"
  apt-get "${apt_opts[@]}" update >> "$log" 2>&1 || fail
  mkdir -p "$work/src"
  for p in "${!src_of[@]}"; do
    # A missing detached signature (mpg123's) is no reason to stop: dpkg-source checks the .dsc.
    # When the mirror has moved on to a newer Debian revision (a security fix), that one
    # is taken if its upstream version is the same.
    (cd "$work/src" && apt-get "${apt_opts[@]}" --download-only source "$p=${src_of[$p]}") >> "$log" 2>&1 ||
      (cd "$work/src" && apt-get "${apt_opts[@]}" --download-only source "$p") >> "$log" 2>&1 || true
    dsc=$(ls "$work/src/${p}_"*.dsc 2>/dev/null | head -1 || true)
    [ -n "$dsc" ] || fail
    upstream=${src_of[$p]%-*}
    case "$(basename "$dsc")" in
      "${p}_${upstream#*:}-"*) ;;
      *) echo "$dsc is not upstream $upstream" >> "$log"; fail ;;
    esac
    (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")" "$p") >> "$log" 2>&1 || fail
  done
}
