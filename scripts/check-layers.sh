#!/bin/sh
# Fails when a file includes a header of a folder above its own. The libraries stand on one
# another in this order: engine <- scan <- commands <- gui; the programs sit on top, app over
# gui and cli over engine and scan alone. tests/<folder> may include what src/<folder> may.
# Includes are spelled from src/ ("scan/procedure.h"); one without a folder is the file's
# own folder's.
set -eu
cd "$(dirname "$0")/.."

layers="engine scan commands gui app cli"

# The folders a folder's files may include from.
allowed() {
    case $1 in
    engine) echo "engine" ;;
    scan) echo "engine scan" ;;
    commands) echo "engine scan commands" ;;
    gui) echo "engine scan commands gui" ;;
    app) echo "engine scan commands gui app" ;;
    cli) echo "engine scan cli" ;;
    esac
}

# One line per include that runs against the layers, and per folder of src/ with no place.
violations() {
    for dir in src/*/; do
        folder=$(basename "$dir")
        case " $layers " in
        *" $folder "*) ;;
        *) echo "$dir: a folder with no place in the layers (scripts/check-layers.sh)" ;;
        esac
    done
    for top in src tests; do
        for folder in $layers; do
            [ -d "$top/$folder" ] || continue
            permitted=" $(allowed "$folder") "
            find "$top/$folder" \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
                grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]*/' "$file" |
                    while IFS= read -r line; do
                        included=$(echo "$line" | sed 's/^[^"]*"\([a-z]*\)\/.*/\1/')
                        case " $layers " in
                        *" $included "*) ;;
                        *) continue ;; # not one of ours: the generated "ostravel/version.h"
                        esac
                        case "$permitted" in
                        *" $included "*) ;;
                        *) echo "$file:$line  <- $folder/ may not include from $included/" ;;
                        esac
                    done
            done
        done
    done
}

found=$(violations)
if [ -n "$found" ]; then
    echo "$found" >&2
    echo "check-layers: includes run against the layers" >&2
    exit 1
fi
echo "check-layers: every include runs down the layers"
