# chromium.sh: headless Chromium for the tool scripts, sourced after script_start.sh.
# `browser ARGS... URL` runs it with a new empty profile and without the network services that
# a test has no use for; root cannot start Chromium's sandbox, ordinary users keep it.
browser() {
    chromium=$(command -v chromium || command -v chromium-browser || true)
    if [ -z "$chromium" ]; then
        echo "chromium is not installed (scripts/bootstrap installs it)" >&2
        exit 1
    fi
    set -- --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 "$@"
    if [ "$(id -u)" -eq 0 ]; then set -- --no-sandbox "$@"; fi
    profile=$(mktemp -d)
    status=0
    "$chromium" --user-data-dir="$profile" "$@" </dev/null 2>/dev/null || status=$?
    rm -rf "$profile"
    return $status
}
