#!/usr/bin/env bash
# `ondes --image`: the picture of every screen from the command line, with no window and no
# display; bad arguments get one line on standard error, status 2, and no file.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
ok() { passed=$((passed + 1)); }
ko() { failed=$((failed + 1)); echo "FAIL $*"; }

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

for screen in Form1 Form2 Form3 Form4 Form5 Form6 sup_signal sup_ondes sup_ondes2; do
    out="$dir/$screen.png"
    if env -u DISPLAY "$program" --image "$screen" --pas 30 --vitesse 20 -o "$out" 2>"$dir/err" && [ ! -s "$dir/err" ] &&
       [ "$(head -c 8 "$out" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ]; then ok; else ko "$screen: $(cat "$dir/err")"; fi
done
# The design size (Frame1 of Form5: 11760 x 6135 twips), or the size asked for.
[ "$(png_size "$dir/Form5.png")" = "784x409" ] && ok || ko "design size: $(png_size "$dir/Form5.png")"
env -u DISPLAY "$program" --image Form5 --taille 1568x818 -o "$dir/big.png" && [ "$(png_size "$dir/big.png")" = "1568x818" ] && ok ||
    ko "asked size: $(png_size "$dir/big.png")"
# A view on a superposition screen, a PDF that a reader opens.
env -u DISPLAY "$program" --image sup_ondes --vue 4 --pas 50 -o "$dir/sum.pdf" && head -c 5 "$dir/sum.pdf" | grep -q "%PDF" && ok ||
    ko "pdf"
if command -v pdftoppm >/dev/null; then
    pdftoppm -png -singlefile "$dir/sum.pdf" "$dir/page" && [ -s "$dir/page.png" ] && ok || ko "pdftoppm"
fi

bad() {  # what, then the arguments after --image
    local what=$1
    shift
    rm -f "$dir/bad.png"
    env -u DISPLAY "$program" --image "$@" 2>"$dir/err" >/dev/null
    local status=$?
    if [ "$status" -eq 2 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] && [ ! -e "$dir/bad.png" ] &&
       [ -z "$(ls "$dir" | grep -i 'bad')" ]; then ok; else ko "$what: status $status, $(cat "$dir/err")"; fi
}
bad "unknown screen" Form9 -o "$dir/bad.png"
bad "negative count" Form1 --pas -2 -o "$dir/bad.png"
bad "a count that is no number" Form1 --pas deux -o "$dir/bad.png"
bad "speed beyond the bar" Form1 --vitesse 51 -o "$dir/bad.png"
bad "view on a screen without views" Form5 --vue 2 -o "$dir/bad.png"
bad "view out of 1 to 5" sup_signal --vue 6 -o "$dir/bad.png"
bad "size" Form1 --taille 0x10 -o "$dir/bad.png"
bad "unknown option" Form1 --couleur rouge -o "$dir/bad.png"
bad "no output" Form1 --pas 3
bad "neither png nor pdf" Form1 -o "$dir/bad.gif"
bad "unwritable path" Form1 -o "/proc/ondes-nowhere/bad.png"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
