-- ZUV in Ardour, headless: a session script for ardour7-lua (Dummy backend).
--
--   ardour7-lua zuv_session.lua create  SESSION_DIR NAME
--       new empty session with three stereo tracks: "Music A", "Music B", "Key".
--       (run.sh then puts music.wav on both music tracks and key.wav on "Key")
--   ardour7-lua zuv_session.lua process SESSION_DIR NAME OUT_DIR [FORMAT]
--       loads the session, puts ZUV on both music tracks (pre-fader), Amount
--       100 %, routes the key track into the sidechain input of the ZUV on
--       "Music A" only, exports twice (OUT_DIR/export-1.wav, export-2.wav) and
--       saves. FORMAT is VST3 (default), LV2, or "none": the same session
--       work without any plug-in, a control run for the host itself.
--   ardour7-lua zuv_session.lua reopen  SESSION_DIR NAME OUT_DIR
--       loads the saved session again and exports OUT_DIR/export-3.wav.
--
-- The mix is laid out so that one export shows everything: "Music A" (keyed)
-- is panned hard left, "Music B" (same audio, ZUV with no sidechain routed)
-- hard right, and the key track feeds only the sidechain, not the master bus.
-- The left channel ducks where the key plays and nowhere else. The right one
-- does not follow the key: as a VST3, ZUV B gets no sidechain bus and listens
-- to its own input (a steady cut); as an LV2 it gets silent sidechain ports.
--
-- Export uses the preset "ZUV smoke float" (32-bit float WAV, no dither),
-- which run.sh installs in $XDG_CONFIG_HOME/ardour7/export.

local EXPORT_PRESET = "5f0e2a61-3c1d-4c57-9a55-2d7a1b0e7a01"
local RATE = 48000
local SECONDS = 6
local TRACKS = { "Music A", "Music B", "Key" }

local mode, dir, name, out, format = arg[1], arg[2], arg[3], arg[4], arg[5] or "VST3"
io.stdout:setvbuf ("line") -- keep the progress lines when the process dies
local t_start = ARDOUR.LuaAPI.monotonic_time ()

local function say (...)
	local ms = (ARDOUR.LuaAPI.monotonic_time () - t_start) / 1000
	print (string.format ("[zuv-smoke %s %8.1f ms]", mode, ms), ...)
end

local function fail (msg)
	say ("FAIL: " .. msg)
	if Session then close_session () end
	os.exit (2)
end

local function route (n)
	local r = Session:route_by_name (n)
	if r:isnil () then fail ("no route " .. n) end
	return r
end

local function connect_to_master (r)
	local master_in = Session:master_out ():input ()
	r:output ():disconnect_all (nil)
	for i = 0, 1 do
		if r:output ():nth (i):connect (master_in:nth (i):name ()) ~= 0 then fail ("connect " .. r:name ()) end
	end
end

-- Pans a stereo track to one side. With Ardour's default stereo panner (a
-- balance control) one channel of the track is left; with a width control
-- the width goes to 0 first so that both end up on that side.
local function pan_to (r, azimuth)
	local width = r:pan_width_control ()
	if not width:isnil () then width:set_value (0, PBD.GroupControlDisposition.NoGroup) end
	local pan = r:pan_azimuth_control ()
	if pan:isnil () then fail ("no panner on " .. r:name ()) end
	pan:set_value (azimuth, PBD.GroupControlDisposition.NoGroup)
end

-- The host control of a ZUV parameter: a plug-in parameter for VST3 ("Amount"),
-- an LV2 patch property for LV2 (".../zuv:amount"). Both are automatable
-- controls of the insert.
local function find_control (pi, label, property)
	local a = pi:to_automatable ()
	for prm in a:all_automatable_params ():iter () do
		local ac = a:automation_control (prm, false)
		if not ac:isnil () and (ac:name () == label or ac:name ():match (":" .. property .. "$")) then
			return ac
		end
	end
	fail ("no control for " .. label)
end

local function add_zuv (r)
	local p = ARDOUR.LuaAPI.new_plugin (Session, "ZUV", ARDOUR.PluginType[format], "")
	if p:isnil () then fail ("ZUV (" .. format .. ") not found; is the plug-in on the search path?") end
	if r:add_processor_by_index (p, 0, nil, true) ~= 0 then fail ("could not add ZUV to " .. r:name ()) end
	local pi = p:to_plugininsert ()
	-- Amount runs 0..100 %; the host sees it normalised (VST3) or plain (LV2).
	local amount = find_control (pi, "Amount", "amount")
	amount:set_value (amount:upper (), PBD.GroupControlDisposition.NoGroup)
	say (string.format ("%s: ZUV %s, %s set to %g (range %g..%g)", r:name (), format, amount:name (),
		amount:get_value (), amount:lower (), amount:upper ()))
	return p, pi
end

-- ZUV on both music tracks, the key track into the sidechain of the one on A.
local function route_key_into_zuv (a, b, key)
	local zuv_a, pi_a = add_zuv (a)
	add_zuv (b)

	-- Ardour's sidechain routing: a sidechain input on the insert (what the
	-- pin dialog's "Sidechain" button adds), fed by the key track's outputs.
	if not a:add_sidechain (zuv_a) then fail ("add_sidechain") end
	local sc = pi_a:sidechain_input ()
	if sc:isnil () then fail ("no sidechain input") end
	-- A stereo key wants two sidechain ports (the pin dialog's "+" button).
	while sc:n_ports ():n_audio () < 2 do
		if sc:add_port ("", nil, ARDOUR.DataType ("audio")) ~= 0 then break end
	end
	local ports = sc:n_ports ():n_audio ()
	for i = 0, 1 do
		local to = sc:nth (math.min (i, ports - 1)):name ()
		if key:output ():nth (i):connect (to) ~= 0 then fail ("connect key to sidechain") end
	end
	-- Which buffers feed the plug-in's input pins: 0/1 the track, 2/3 the
	-- sidechain ports. Ardour wires its sidechain only into pins the plug-in
	-- marks as sidechain inputs; "-" is a pin left unconnected.
	local map, pins = pi_a:input_map (0), {}
	for pin = 0, pi_a:natural_input_streams ():n_audio () - 1 do
		local from, refs = map:get (ARDOUR.DataType ("audio"), pin, true)
		pins[#pins + 1] = string.format ("%d<-%s", pin, from < 1000 and tostring (from) or "-")
	end
	say (string.format ("sidechain %s <- %s; ZUV on A: %d in / %d out pins (%s), sidechain ports %d",
		sc:name (), key:name (), pi_a:natural_input_streams ():n_audio (),
		pi_a:natural_output_streams ():n_audio (), table.concat (pins, " "), sc:n_ports ():n_audio ()))
end

local function export (file_base)
	local e = Session:simple_export ()
	if not e:set_preset (EXPORT_PRESET) then fail ("export preset missing") end
	e:set_folder (out)
	e:set_name (file_base)
	e:set_range (0, SECONDS * RATE)
	if not e:check_outputs () then fail ("master has no outputs to export") end
	if not e:run_export () then fail ("export " .. file_base) end
	say ("exported " .. out .. "/" .. file_base .. ".wav")
end

local function start_engine ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	if backend:isnil () then fail ("no Dummy backend") end
end

start_engine ()

if mode == "create" then
	create_session (dir, name, RATE)
	if not Session then fail ("create_session") end
	for _, n in ipairs (TRACKS) do
		local tl = Session:new_audio_track (2, 2, nil, 1, n, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
		if tl:size () ~= 1 then fail ("new track " .. n) end
	end
	Session:save_state ("", false, false, false, false, false)
	say ("created " .. dir)
	close_session ()

elseif mode == "process" then
	load_session (dir, name)
	if not Session then fail ("load_session") end
	local a, b, key = route ("Music A"), route ("Music B"), route ("Key")
	for _, r in ipairs ({ a, b, key }) do r:set_strict_io (true) end
	connect_to_master (a)
	connect_to_master (b)
	key:output ():disconnect_all (nil)
	pan_to (a, 0)
	pan_to (b, 1)

	if format == "none" then
		-- Control run: the same session work without the plug-in, to tell
		-- the host's own failures from ZUV's.
		say ("no plug-in (control run)")
	else
		route_key_into_zuv (a, b, key)
	end

	export ("export-1")
	export ("export-2")
	Session:save_state ("", false, false, false, false, false)
	say ("saved")
	close_session ()

elseif mode == "reopen" then
	load_session (dir, name)
	if not Session then fail ("load_session") end
	export ("export-3")
	close_session ()

else
	print ("usage: ardour7-lua zuv_session.lua create|process|reopen SESSION_DIR NAME [OUT_DIR] [VST3|LV2|none]")
	os.exit (1)
end
say ("done")
