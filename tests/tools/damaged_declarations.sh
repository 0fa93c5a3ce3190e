#!/usr/bin/env bash
# The authors' tools on the demo's declaration files: with one element left open, or cut
# in half, each tool names the file and the line of the element left open, in the words
# the game uses, exits 1 and writes no dump. Whole files give dumps whose mode follows
# the umask, as the shipped ones. A texture build that is to succeed reads the pictures
# the build made (a declared picture that is missing is refused).
# Usage: damaged_declarations.sh <kttexdecl> <ktanimdecl> <ktquest> <demo folder> <built data folder>
set -euo pipefail
texdecl=$1
animdecl=$2
quest=$3
demo=$4
data=$5
# shellcheck source=../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../support/e2e.sh"
e2e_scratch
work=$tmp

# tool name, command, the file as the tool names it, its demo source, the dumps it writes
cases=(
  "$texdecl|kttexdecl|build|properties/resources.xml|resources.xml|properties/resources.bindump"
  "$animdecl|ktanimdecl|clips|properties/clips.xml|clips.xml|properties/clips.bindump"
  "$animdecl|ktanimdecl|particles|properties/particle.xml|particle.xml|properties/particles.bindump"
  "$quest|ktquest|build|properties/quest.xml|quest.xml|properties/quest.bindump"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r tool name command file source dump <<<"$entry"
  for damage in open cut; do
    folder="$work/$name-$command-$damage"
    mkdir -p "$folder/properties"
    cp "$demo/properties/$source" "$folder/$file"
    if [ $damage = open ]; then
      read -r element line < <(drop_slash "$folder/$file")
      [ -n "${element:-}" ] || fail "$source: no empty element to leave open"
      said="$name: $file ends inside 1 open elements (the element <$element> opened at line $line is never closed); the file is cut short or damaged"
    else
      truncate -s $(($(stat -c %s "$folder/$file") / 2)) "$folder/$file"
      said="$name: $file ends inside [0-9]+ open elements \(the element <[A-Za-z0-9_]+> opened at line [0-9]+ is never closed\); the file is cut short or damaged"
    fi
    status=0
    "$tool" "$command" "$folder" >"$folder.out" 2>"$folder.err" || status=$?
    [ $status = 1 ] || fail "$name $command, $file $damage: exit status $status; it said: $(tail -n 3 "$folder.err")"
    if [ $damage = open ]; then
      grep -qxF "$said" "$folder.err" || fail "$name $command, $file $damage: never said: $said
it said: $(tail -n 3 "$folder.err")"
    else
      grep -qxE "$said" "$folder.err" || fail "$name $command, $file $damage: never named the file and a line
it said: $(tail -n 3 "$folder.err")"
    fi
    [ ! -e "$folder/$dump" ] || fail "$name $command, $file $damage: $dump written"
  done
done

# The texture dump's readers refuse the damaged file too.
folder="$work/kttexdecl-build-open"
for command in alpha list; do
  status=0
  "$texdecl" $command "$folder" >/dev/null 2>"$work/err" || status=$?
  [ $status = 1 ] || fail "kttexdecl $command on a damaged resources.xml: exit status $status"
  grep -qF "kttexdecl: properties/resources.xml ends inside 1 open elements (the element <" "$work/err" ||
    fail "kttexdecl $command never named the damaged file; it said: $(tail -n 3 "$work/err")"
done

# A language copy damaged beside an intact base file: the copy is the file read, and the
# one named.
for entry in "$texdecl|kttexdecl|resources.xml" "$quest|ktquest|quest.xml"; do
  IFS='|' read -r tool name source <<<"$entry"
  folder="$work/$name-language"
  mkdir -p "$folder/properties" "$folder/!langs/de/properties"
  cp "$demo/properties/$source" "$folder/properties/"
  cp "$demo/properties/$source" "$folder/!langs/de/properties/"
  read -r element line < <(drop_slash "$folder/!langs/de/properties/$source")
  said="$name: !langs/de/properties/$source ends inside 1 open elements (the element <$element> opened at line \
$line is never closed); the file is cut short or damaged"
  status=0
  LANG=de_DE.UTF-8 LC_ALL= "$tool" build "$folder" >/dev/null 2>"$work/err" || status=$?
  [ $status = 1 ] || fail "$name on a damaged language copy: exit status $status"
  grep -qxF "$said" "$work/err" || fail "$name never named the language copy: $said
it said: $(tail -n 3 "$work/err")"
done

# An empty language copy beside an intact base file: told once in the game's words, and
# the base is built from.
for entry in "$texdecl|kttexdecl|build|resources.xml" "$animdecl|ktanimdecl|clips|clips.xml" \
             "$animdecl|ktanimdecl|particles|particle.xml"; do
  IFS='|' read -r tool name command source <<<"$entry"
  folder="$work/$name-$command-empty-copy"
  mkdir -p "$folder/properties" "$folder/!langs/de/properties"
  cp "$demo/properties/$source" "$folder/properties/"
  : >"$folder/!langs/de/properties/$source"
  ln -s "$data/textures" "$data/fonts" "$folder/"
  status=0
  LANG=de_DE.UTF-8 LC_ALL= "$tool" "$command" "$folder" >/dev/null 2>"$work/err" || status=$?
  [ $status = 0 ] || fail "$name $command beside an empty language copy: exit status $status: $(tail -n 3 "$work/err")"
  said="!langs/de/properties/$source is empty; properties/$source is read in its place"
  [ "$(grep -cF "$said" "$work/err")" = 1 ] || fail "$name $command did not tell the empty copy once: $said
it said: $(tail -n 3 "$work/err")"
done

# A file of another kind where resources.xml belongs: named with the root found.
folder="$work/kttexdecl-kind"
mkdir -p "$folder/properties"
cp "$demo/properties/sounds.xml" "$folder/properties/resources.xml"
status=0
"$texdecl" build "$folder" >/dev/null 2>"$work/err" || status=$?
[ $status = 1 ] || fail "kttexdecl on a sounds.xml as resources.xml: exit status $status"
grep -qxF "kttexdecl: properties/resources.xml is no <resources> document: its root element is <sounds>" \
  "$work/err" || fail "kttexdecl never named the file of another kind; it said: $(tail -n 3 "$work/err")"
[ ! -e "$folder/properties/resources.bindump" ] || fail "kttexdecl wrote a dump of a sounds.xml"

# Whole files: the dumps are readable as the umask allows.
for mask in 022 077; do
  folder="$work/whole-$mask"
  mkdir -p "$folder/properties"
  for source in resources.xml clips.xml particle.xml quest.xml; do cp "$demo/properties/$source" "$folder/properties/"; done
  ln -s "$data/textures" "$data/fonts" "$folder/"
  (
    umask $mask
    "$texdecl" build "$folder" && "$texdecl" alpha "$folder" && "$animdecl" clips "$folder" &&
      "$animdecl" particles "$folder" && "$quest" build "$folder"
  ) >/dev/null 2>"$work/err" || fail "the whole files were refused: $(tail -n 3 "$work/err")"
  expected=$(printf '%o' $((0666 & ~0$mask)))
  for dump in resources texturesalpha clips particles quest quest_script; do
    mode=$(stat -c %a "$folder/properties/$dump.bindump")
    [ "$mode" = "$expected" ] || fail "umask $mask: $dump.bindump has mode $mode, not $expected"
  done
done
echo "damaged declarations: every tool refused them"
