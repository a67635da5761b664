# Turns a program's --help into a manual page (man(7) macros). The help's shape:
#   Usage: PROGRAM ARGUMENTS...           the synopsis
#   Heading:                              a section of its own (COMMANDS, EXIT STATUS, ...)
#     TERM  text                          an entry: a command, an option or a value with its
#                  more text              text, which goes on in the lines indented further
#   text at the margin                    paragraphs, apart by blank lines
# The closing lines that name this machine's folders ("Data folder: /home/...") say where one
# copy keeps its data, not where every copy does: they stay out of the page.
# Variables: name, summary, version, see_also (references separated by blanks).

# Roff-safe text: backslashes printed as such, a hyphen that starts an option as a minus sign,
# a line that would read as a request kept as text.
function roff(text,    out, k, c, before) {
    out = ""
    before = " "
    for (k = 1; k <= length(text); ++k) {
        c = substr(text, k, 1)
        if (c == "\\")
            out = out "\\e"
        else if (c == "-" && index(" [|(\"-", before) > 0)
            out = out "\\-"
        else
            out = out c
        before = c
    }
    if (out ~ /^[.']/)
        out = "\\&" out
    return out
}

function trim(text) {
    sub(/^ +/, "", text)
    sub(/ +$/, "", text)
    return text
}

{ lines[++count] = $0 }

END {
    while (count > 0 && (lines[count] == "" || lines[count] ~ /^[A-Z][^:]*: \//))
        --count
    print ".TH " toupper(name) " 1 \"\" \"" name " " version "\" \"User Commands\""
    print ".nh" # no words cut: the page names files and options
    print ".SH NAME"
    print roff(name) " \\- " roff(summary)
    first = 1
    if (lines[1] ~ /^Usage: /) {
        usage = substr(lines[1], 8)
        program = usage
        sub(/ .*/, "", program)
        arguments = substr(usage, length(program) + 1)
        print ".SH SYNOPSIS"
        print "\\fB" roff(program) "\\fR" roff(arguments)
        first = 2
    }
    in_section = 0 # text before the first heading opens a description
    paragraph = 0  # the next text at the margin starts a paragraph
    for (k = first; k <= count; ++k) {
        line = lines[k]
        if (line == "") {
            paragraph = 1
            continue
        }
        if (line ~ /^[A-Z][^:]*:$/) {
            print ".SH " toupper(substr(line, 1, length(line) - 1))
            in_section = 1
            paragraph = 0
            continue
        }
        if (!in_section) {
            print ".SH DESCRIPTION"
            in_section = 1
            paragraph = 0
        }
        if (line ~ /^  [^ ]/) {
            term = substr(line, 3)
            text = ""
            split_at = index(term, "  ")
            if (split_at > 0) {
                text = trim(substr(term, split_at))
                term = substr(term, 1, split_at - 1)
            }
            word = term
            sub(/ .*/, "", word)
            print ".TP"
            print "\\fB" roff(word) "\\fR" roff(substr(term, length(word) + 1))
            if (text != "")
                print roff(text)
        } else {
            if (line !~ /^ / && paragraph)
                print ".PP"
            print roff(trim(line))
        }
        paragraph = 0
    }
    if (see_also != "") {
        print ".SH SEE ALSO"
        n = split(see_also, pages, " ")
        for (k = 1; k <= n; ++k) {
            page = roff(pages[k])
            sub(/\(/, "\\fR(", page)
            print "\\fB" page (k < n ? "," : "")
        }
    }
}
