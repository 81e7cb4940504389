#!/usr/bin/env bash
# The two toolbar-only stress commands on the first document: "!" adds 1000
# shapes in 1000 transactions (2 to 1001), "!!" 1000 shapes in one; the
# status bar counts them and one Ctrl+Z takes back one transaction's worth.
set -u
. "$(dirname "$0")/drawing_session.sh" "$@"

start_program

click_button one_exclamation_mark.xpm
expect_status "1000 transactions" "2000 points, 1000 shapes :"
expect_edit_menu "+Undo Txn 1001" "-Can't Redo"
keys ctrl+z
expect_status "Ctrl+Z" "1998 points, 999 shapes :"
expect_edit_menu "+Undo Txn 1000" "+Redo Txn 1001"

click_button two_exclamation_marks.xpm
expect_status "one transaction" "3998 points, 1999 shapes :"
expect_edit_menu "+Undo Txn 1002" "-Can't Redo"
keys ctrl+z
expect_status "Ctrl+Z" "1998 points, 999 shapes :"
expect_edit_menu "+Undo Txn 1000" "+Redo Txn 1002"
