#!/usr/bin/env bash
# Shows the window under one desktop setting, in a private X server, and checks its layout,
# colours and frame there (WindowLayoutTest's desktopLayout), keeping a screenshot of the window
# as <artifacts>/window-<setting>.png.
#
#   desktop_settings.sh SETTING WindowLayoutTest TellwispSender tellwisp-capture-server ARTIFACTS
#
# A Qt 6 program on Debian takes a palette and a font from outside through a platform theme:
# qt6ct reads $XDG_CONFIG_HOME/qt6ct/qt6ct.conf; the GTK theme follows GTK_THEME.
setting=$1
layout_test=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
shift 2
# Room for the window at twice its size.
TW_SCREEN=2560x1600x24
# shellcheck source=../acceptance/lib.sh
source "$(dirname "$0")/../acceptance/lib.sh"
tw_init "$@"
mkdir -p "$TW_ARTIFACTS"
TW_SCENARIO=layout-$setting

config=$TW_DIR/config
mkdir -p "$config/qt6ct"
# qt6ct.conf with the Fusion style and, given a font, that font for every text.
qt6ct() {
    local font=${1:-} scheme=${2:-}
    {
        echo '[Appearance]'
        echo 'style=Fusion'
        if [[ -n $scheme ]]; then
            echo 'custom_palette=true'
            echo "color_scheme_path=$scheme"
        else
            echo 'custom_palette=false'
        fi
        echo 'standard_dialogs=default'
        if [[ -n $font ]]; then
            echo '[Fonts]'
            echo "general=\"$font\""
            echo "fixed=\"$font\""
        fi
    } >"$config/qt6ct/qt6ct.conf"
    settings+=(QT_QPA_PLATFORMTHEME=qt6ct)
}

settings=()
case $setting in
default) ;;
font-16pt) qt6ct 'DejaVu Sans,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1' ;;
serif) qt6ct 'DejaVu Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1' ;;
monospaced) qt6ct 'DejaVu Sans Mono,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1' ;;
scale-1.25 | scale-1.5 | scale-2) settings+=(QT_SCALE_FACTOR="${setting#scale-}") ;;
# The design's 11 px text, where the window has the design's very rectangles.
design-scale-*)
    qt6ct 'DejaVu Sans,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1'
    settings+=(QT_SCALE_FACTOR="${setting#design-scale-}")
    ;;
dark-qt6ct) qt6ct 'DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1' /usr/share/qt6ct/colors/darker.conf ;;
dark-gtk) settings+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark) ;;
# Grey desktops, where the design's colours read poorly and a lighter shade would not help.
grey-qt6ct | mid-grey-qt6ct)
    qt6ct 'DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1' "$here/${setting%-qt6ct}.conf"
    ;;
*) tw_fail "unknown setting $setting" ;;
esac

tw_log "setting $setting: ${settings[*]}"
status=0
(
    cd "$TW_DIR"
    exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME -u GTK_THEME \
        -u SESSION_MANAGER DISPLAY="$DISPLAY" HOME="$TW_DIR/home" XDG_CONFIG_HOME="$config" \
        XDG_RUNTIME_DIR="$TW_DIR/runtime" QT_QPA_PLATFORM=xcb \
        TELLWISP_SCREENSHOT="$TW_ARTIFACTS/window-$setting.png" "${settings[@]}" \
        timeout -k 5 120 "$layout_test" desktopLayout
) || status=$?
((status == 0)) || tw_fail "the window under '$setting' does not hold (status $status)"
