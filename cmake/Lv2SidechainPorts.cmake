# Marks the audio inputs of ZUV's "Sidechain" port group as lv2:isSideChain in
# the dsp.ttl that JUCE writes. JUCE 7.0.5 declares them only as optional
# inputs of a port group, and a host that routes its own sidechain by that
# property (Ardour) then treats them as spare main inputs and leaves them
# unconnected: the key never reaches the plug-in.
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
    file(WRITE "${TTL}" "${ttl}")
endif()
