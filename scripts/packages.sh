# Sourced by ./run and ./test: the one list of Debian packages the project needs,
# and the step that installs whichever of them are missing.
TESSMOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libsndfile1-dev
  libturbojpeg0-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev
  libfltk1.3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool libx11-dev
)

ensure_packages() {
  local missing=()
  local p
  for p in "${TESSMOR_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
