# Mends the dsp.ttl that JUCE 7.0.5 writes for ZUV:
# - The audio inputs of the "Sidechain" port group get lv2:isSideChain. JUCE
#   declares them only as optional inputs of a port group, and a host that
#   routes its own sidechain by that property (Ardour) then treats them as
#   spare main inputs and leaves them unconnected: the key never reaches ZUV.
# - They are named "Sidechain L" and "Sidechain R" instead of "Audio In 3/4".
# - The maintainer's mailbox is a mailto: address: JUCE writes the bare
#   address, a relative IRI that resolves to a file in the bundle (and an
#   empty one, foaf:mbox <>, is dropped).
#
#   cmake -DTTL=<bundle>/dsp.ttl -P Lv2SidechainPorts.cmake
if(NOT TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "Lv2SidechainPorts: no dsp.ttl at '${TTL}'")
endif()

file(READ "${TTL}" ttl)
string(REGEX MATCH "plug:(input_group_[0-9]+)[ \t\r\n]+a pg:InputGroup ;[ \t\r\n]+lv2:name \"Sidechain\"" found "${ttl}")
if(NOT found)
    message(FATAL_ERROR "Lv2SidechainPorts: no \"Sidechain\" input group in ${TTL}")
endif()
set(group "${CMAKE_MATCH_1}")

set(marker "pg:group plug:${group} ;")
string(FIND "${ttl}" "${marker}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "Lv2SidechainPorts: no port in group ${group}")
endif()
string(FIND "${ttl}" "lv2:isSideChain" already)
if(already EQUAL -1)
    string(REPLACE "${marker}" "${marker}\n\t\tlv2:portProperty lv2:isSideChain ;" ttl "${ttl}")
endif()

# The group's ports in index order: left, then right. (Matched one at a time:
# a list of matches would split at the semicolons of the Turtle text.)
foreach(side L R)
    string(REGEX MATCH "lv2:name \"Audio In ([0-9]+)\" ;[ \t\r\n]+pg:group plug:${group} ;" found "${ttl}")
    if(found)
        string(REPLACE "lv2:name \"Audio In ${CMAKE_MATCH_1}\"" "lv2:name \"Sidechain ${side}\"" ttl "${ttl}")
    endif()
endforeach()

string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\r?\n" "" ttl "${ttl}")
string(REGEX REPLACE "foaf:mbox <([^:>]+@[^>]+)>" "foaf:mbox <mailto:\\1>" ttl "${ttl}")
file(WRITE "${TTL}" "${ttl}")
