#!/bin/sh
# Compiles the program's Windows resource script with the MinGW resource compiler, reads the
# result back and checks that the icon group, the version block and the manifest came through,
# with the versions the design gives them.
#
# Usage: check-windows-resources.sh WINDRES PREPROCESSOR RESOURCE_SCRIPT RESOURCE_DIR WORK_DIR
#   PREPROCESSOR is a C compiler driver (gcc, clang) that windres runs with -E.
#   RESOURCE_SCRIPT is the script the build made, beside its manifest; RESOURCE_DIR the sources'
#   resources folder, which holds the icon.
set -u

windres=$1
preprocessor=$2
script=$3
resources=$4
work=$5

# The version block as designed: the program's file version and the product's.
file_version=1.2.0.0
product_version=1.0.0.0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

object="$work/TellwispSender.res.o"
decoded="$work/TellwispSender.decoded.rc"
rm -f "$object" "$decoded"

"$windres" --preprocessor="$preprocessor" --preprocessor-arg=-E --preprocessor-arg=-xc \
    --preprocessor-arg=-DRC_INVOKED --input-format=rc --output-format=coff \
    -I "$resources" -i "$script" -o "$object" ||
    fail "the resource compiler rejected TellwispSender.rc"

# windres writes a compiled resource object back out as a resource script; comparing its
# lines checks what a Windows linker would get, not only that the script parses.
"$windres" --input-format=coff --output-format=rc -i "$object" -o "$decoded" ||
    fail "the compiled resources could not be read back"

# One line of the decoded script, blanks trimmed and runs of blanks made single.
expect() {
    sed -e 's/^[[:space:]]*//' -e 's/[[:space:]][[:space:]]*/ /g' "$decoded" |
        grep -F -x -q -- "$1" || fail "missing from the compiled resources: $1"
}

# The icon group: six images, 32 bits each (a width of 0 means 256).
expect '0, 1, 6, /* Has 6 elements. */'
for size in '\020' '\040' '\060' '\100' '\200' '\000'; do
    sed -e 's/^[[:space:]]*//' "$decoded" | grep -F -q -- "\"$size$size\\000\\000\", 1, 32," ||
        fail "no 32-bit icon image with the size byte $size"
done

expect '1 VERSIONINFO'
expect "FILEVERSION $(echo "$file_version" | sed 's/\./, /g')"
expect "PRODUCTVERSION $(echo "$product_version" | sed 's/\./, /g')"
expect 'BLOCK "040904B0"'
expect "VALUE \"FileVersion\", \"$file_version\""
expect "VALUE \"ProductVersion\", \"$product_version\""
expect 'VALUE "FileDescription", "Tellwisp Sender"'
expect 'VALUE "ProductName", "Tellwisp Sender"'
expect 'VALUE "InternalName", "TellwispSender.exe"'
expect 'VALUE "OriginalFilename", "TellwispSender.exe"'
expect 'VALUE "Translation", 0x409, 1200'

# Version strings are stored as UTF-16 text.
utf16=$(printf '%s' "$file_version" | sed 's/./&\n/g' | tr '\n' '\000' | od -An -tx1 | tr -d ' \n')
od -An -tx1 -v "$object" | tr -d ' \n' | grep -q "$utf16" ||
    fail "the file version is not stored as UTF-16 text"

# The manifest, under the id the loader looks for when it starts the process.
expect '1 24 /* RT_MANIFEST */'
grep -F -q 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "$decoded" ||
    fail "the manifest does not ask for version 6 of the common controls"
grep -F -q "name=\"\"Tellwisp.TellwispSender\"\" version=\"\"$file_version\"\"" "$decoded" ||
    fail "the manifest does not name the program in version $file_version"
grep -F -q 'requestedExecutionLevel level=""asInvoker""' "$decoded" ||
    fail "the manifest does not ask for the execution level asInvoker"

echo "The Windows resources are complete."
