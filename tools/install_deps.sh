#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Only missing packages are installed; nothing happens when all are present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config          # the compiler and build tools
  nlohmann-json3-dev                        # JSON for documents and date-time texts
  libsimdjson-dev                           # reading stored documents fast
  libhowardhinnant-date-dev tzdata          # IANA time zones from the OS database
  libsqlite3-dev                            # the embedded document store
  libgtest-dev libgmock-dev                 # unit and scenario tests
  libbenchmark-dev                          # benchmarks under bench/
  libsdl2-dev                               # the desktop window, input, clipboard and links
  libsdl2-ttf-dev                           # text drawn with a real font
  libsdl2-image-dev                         # PNG sprites and screenshots
  libsdl2-mixer-dev                         # sound effects and music (ogg vorbis)
  fonts-inter fonts-dejavu-core             # the game's font, and its fallback
  sox libsox-fmt-all                        # tools/make_sounds.sh synthesises the sounds
  xvfb xdotool                              # playing the real window on a virtual display
  xclip x11-apps                            # the end-to-end test reads the copied result and window pixels (xwd)
  tesseract-ocr                             # the end-to-end test reads the daily's countdown off the window
  sqlite3                                   # the theme end-to-end test gives its account coins in the game file
  hyperfine                                 # timing start-up of the program
  postgresql-15 libpq-dev                   # the store server's database, and its client library
  libboost-dev                              # Boost.Beast and Asio: the store server's HTTP
  libssl-dev                                # SHA-256 of device secrets, Ed25519 sign-in tokens (store server)
  curl                                      # trying the store server by hand
  chromium                                  # the operator page's test in a headless browser
  systemd libnotify-bin                     # desktop reminders: a user timer that runs notify-send
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  # The store server's scripts make their own clusters; the package's default
  # cluster (a server on port 5432) is not wanted.
  if printf '%s\n' "${missing[@]}" | grep -q '^postgresql-15$'; then
    $sudo_cmd mkdir -p /etc/postgresql-common/createcluster.d
    echo "create_main_cluster = false" | $sudo_cmd tee /etc/postgresql-common/createcluster.d/zirurize.conf >/dev/null
  fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
