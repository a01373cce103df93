# The render benchmark's scene (bench/render_bench.cpp, BM_DemoWith2000Boxes): the demo's
# ground, sky colour, ambient light and fog, its camera and its one shadowed sun, and the
# 2000 crates at the same places, turns and colours. Our engine looks down +z with a
# left-handed frame; this one looks down -z, so every z is mirrored and every yaw turned
# the other way. Draws WARMUP frames, then times FRAMES frames and prints the mean;
# SHOT=file.png keeps the last frame.
extends Spatial

var warmup := 5
var frames := 300
var drawn := 0
var start := 0
var shot := ""

func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("FRAMES="):
			frames = int(a.substr(7))
		elif a.begins_with("WARMUP="):
			warmup = int(a.substr(7))
		elif a.begins_with("SHOT="):
			shot = a.substr(5)
	var env := Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = Color("7fb2e5")
	env.ambient_light_color = Color("5a6470")
	env.fog_enabled = true
	env.fog_color = Color("b8cde0")
	env.fog_depth_enabled = true
	env.fog_depth_begin = 30
	env.fog_depth_end = 220
	var we := WorldEnvironment.new()
	we.environment = env
	add_child(we)

	var cam := Camera.new()
	cam.fov = 60
	cam.far = 400
	cam.translation = Vector3(0, 7, 18)
	cam.rotation_degrees = Vector3(-20, 0, 0)
	add_child(cam)
	cam.current = true

	# One map of 1024 texels over 80 m, as ours.
	var sun := DirectionalLight.new()
	sun.rotation_degrees = Vector3(-45, 35, 0)
	sun.light_color = Color("fff4e0")
	sun.light_energy = 1.1
	sun.shadow_enabled = true
	sun.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
	sun.directional_shadow_max_distance = 80
	add_child(sun)

	var plane := PlaneMesh.new()
	plane.size = Vector2(300, 300)
	var ground := MeshInstance.new()
	ground.mesh = plane
	var gm := SpatialMaterial.new()
	gm.albedo_color = Color("6f8f5a")
	ground.material_override = gm
	add_child(ground)

	var cube := CubeMesh.new()
	cube.size = Vector3(1, 1, 1)
	var materials := {}
	var side := 45
	for i in range(2000):
		var x := float(i % side - side / 2) * 1.6
		var y := 0.5 + float(i / (side * side)) * 1.2
		var z := 12 + float((i / side) % side) * 1.6
		var c := Color(0.3 + 0.6 * float(i % 7) / 6, 0.35 + 0.5 * float(i % 5) / 4, 0.3 + 0.6 * float(i % 3) / 2)
		if not materials.has(c):
			var m := SpatialMaterial.new()
			m.albedo_color = c
			materials[c] = m
		var box := MeshInstance.new()
		box.mesh = cube
		box.material_override = materials[c]
		box.translation = Vector3(x, y, -z)
		box.rotation_degrees = Vector3(0, -float(i * 37 % 360), 0)
		add_child(box)

func _process(_delta):
	drawn += 1
	if drawn == warmup:
		start = OS.get_ticks_usec()
	elif drawn == warmup + frames:
		var ms := float(OS.get_ticks_usec() - start) / 1000.0 / frames
		print("peer-render: boxes=2000 shadows=1 frames=%d frame_ms=%.3f fps=%.1f size=%s" % [frames, ms, 1000.0 / ms, str(OS.get_window_size())])
		if shot != "":
			var image := get_viewport().get_texture().get_data()
			image.flip_y()
			image.save_png(shot)
		get_tree().quit()
