// Velmora start-up picture: a straight stone-lined trapezoidal irrigation
// canal running between fields, seen from a low footbridge looking
// downstream.  Rendered by make-photo.sh; units are metres.
//
//   x  across the canal (positive to the right of the camera)
//   y  up (field level is y = 0)
//   z  downstream, away from the camera

#version 3.7;

global_settings {
  assumed_gamma 1.0
  max_trace_level 8
  #ifndef (Fast)
    radiosity {
      pretrace_start 0.08
      pretrace_end   0.01
      count 60
      nearest_count 5
      error_bound 1.2
      recursion_limit 1
      low_error_factor 0.6
      gray_threshold 0.0
      brightness 0.7
      adc_bailout 0.01
    }
  #end
}

#declare Seed = seed(20240611);

// ---------------------------------------------------------------- canal size
#declare B     = 3.0;    // bottom width
#declare M     = 1.5;    // side slope 1:M
#declare D     = 1.8;    // bank height above the bed
#declare H     = 1.15;   // water depth
#declare HalfB = B / 2;
#declare Top   = HalfB + M * D;                // half width at field level
#declare SlopeL = sqrt(D * D + (M * D) * (M * D));
#declare SlopeA = degrees(atan2(D, M * D));
#declare Reach  = 4000;  // how far the canal runs

// -------------------------------------------------------------------- camera
camera {
  perspective
  location <0.35, 2.55, -6.0>
  look_at  <0.0, 0.95, 60.0>
  right    x * 1135 / 660
  angle    62
}

// --------------------------------------------------------------------- light
// Late-morning sun, high on the right and a little ahead, so the left
// bank is in full light and the right bank in grazing light.
light_source {
  <2600, 2300, 1200>
  color rgb <1.00, 0.95, 0.86> * 1.25
  area_light <160, 0, 0>, <0, 0, 160>, 4, 4
  adaptive 1
  jitter
  circular
  orient
}

// ----------------------------------------------------------------------- sky
sky_sphere {
  pigment {
    gradient y
    color_map {
      [0.00 color rgb <0.80, 0.85, 0.90>]
      [0.05 color rgb <0.62, 0.74, 0.88>]
      [0.18 color rgb <0.38, 0.56, 0.84>]
      [0.45 color rgb <0.20, 0.38, 0.74>]
      [1.00 color rgb <0.13, 0.27, 0.62>]
    }
  }
}

// A high, thin layer of fair-weather cumulus; being a real plane it
// foreshortens toward the horizon like in a photograph.
plane {
  y, 1400
  hollow
  no_shadow
  texture {
    pigment {
      bozo
      turbulence 0.65
      octaves 7
      omega 0.55
      lambda 2.3
      color_map {
        [0.00 color rgbt <1, 1, 1, 1>]
        [0.52 color rgbt <1, 1, 1, 1>]
        [0.62 color rgbt <0.98, 0.98, 0.99, 0.55>]
        [0.74 color rgbt <0.97, 0.97, 0.98, 0.12>]
        [0.90 color rgbt <0.86, 0.87, 0.90, 0.05>]
        [1.00 color rgbt <0.78, 0.79, 0.83, 0.0>]
      }
      scale <1400, 1, 700>
      translate <-900, 0, 1600>
    }
    finish { emission 0.95 diffuse 0 }
  }
}

// Haze that thickens toward the ground and the horizon.
fog {
  fog_type 2
  distance 1300
  color rgbt <0.74, 0.80, 0.87, 0.0>
  fog_offset 12
  fog_alt 45
  turbulence 0.2
}

// --------------------------------------------------------------- stone work
// Coursed dressed-stone blocks set in mortar, laid in the slope's own
// coordinates (x down the slope, z along the canal, surface at y = 0).
// Every course is staggered by a random amount and every block gets its own
// tone, so there is no visible repeat.
#declare CourseH = 0.30;   // course height, measured down the slope
#declare BlockL  = 0.58;   // block length along the canal

#declare fHash   = function { pattern { cells } }
#declare fRow    = function(x) { floor(x / CourseH) }
#declare fAlong  = function(x, z) { z / BlockL + fHash(fRow(x) + 0.5, 7.5, 0.5) }
#declare fCol    = function(x, z) { floor(fAlong(x, z)) }
#declare fU      = function(x) { x / CourseH - fRow(x) }
#declare fV      = function(x, z) { fAlong(x, z) - fCol(x, z) }
// Distance in metres from a point to the nearest joint.
#declare fJoint  = function(x, z) {
  min(min(fU(x), 1 - fU(x)) * CourseH, min(fV(x, z), 1 - fV(x, z)) * BlockL)
}
#declare fStone  = function(x, z) { fHash(fRow(x) + 0.5, 2.5, fCol(x, z) + 0.5) }
// Each block's face is pitched slightly, rising toward a random point.
#declare fPitch  = function(x, z) {
  min(fJoint(x, z) / 0.04, 1) * (0.6 + 0.4 * fHash(fRow(x) + 0.5, 4.5, fCol(x, z) + 0.5))
}

#declare T_Stone = texture {
  pigment {
    function { fStone(x, z) }
    warp { turbulence <0.04, 0, 0.05> octaves 3 lambda 2.5 }
    color_map {
      [0.00 color rgb <0.24, 0.22, 0.19>]
      [0.15 color rgb <0.33, 0.30, 0.25>]
      [0.30 color rgb <0.21, 0.20, 0.18>]
      [0.45 color rgb <0.38, 0.34, 0.28>]
      [0.60 color rgb <0.28, 0.26, 0.22>]
      [0.75 color rgb <0.18, 0.17, 0.16>]
      [0.90 color rgb <0.34, 0.31, 0.27>]
      [1.00 color rgb <0.26, 0.25, 0.23>]
    }
  }
  normal {
    average
    normal_map {
      [1.0 function { fPitch(x, z) } 1.2 accuracy 0.004
           warp { turbulence <0.04, 0, 0.05> octaves 3 lambda 2.5 }]
      [0.6 granite 0.45 scale 0.05]
      [0.5 bumps 0.5 scale <0.09, 0.09, 0.14>]
    }
  }
  finish { diffuse 0.8 specular 0.05 roughness 0.06 }
}
texture {
  // Weathering: darker streaks running down the slope and pale lichen.
  pigment {
    granite
    turbulence 0.4
    color_map {
      [0.00 color rgbt <0.10, 0.11, 0.08, 0.35>]
      [0.35 color rgbt <1, 1, 1, 1>]
      [0.75 color rgbt <1, 1, 1, 1>]
      [1.00 color rgbt <0.55, 0.53, 0.42, 0.45>]
    }
    scale <0.7, 0.7, 0.25>
  }
}
texture {
  // Speckle within each stone.
  pigment {
    granite
    color_map {
      [0.0 color rgbt <0.05, 0.05, 0.05, 0.6>]
      [0.5 color rgbt <1, 1, 1, 1>]
      [1.0 color rgbt <0.7, 0.68, 0.62, 0.6>]
    }
    scale 0.08
  }
}
texture {
  // Mortar joints, recessed and darker.
  pigment {
    function { fJoint(x, z) }
    warp { turbulence <0.04, 0, 0.05> octaves 3 lambda 2.5 }
    color_map {
      [0.000 color rgbt <0.07, 0.07, 0.06, 0.0>]
      [0.010 color rgbt <0.15, 0.14, 0.13, 0.0>]
      [0.016 color rgbt <0.15, 0.14, 0.13, 0.3>]
      [0.020 color rgbt <1, 1, 1, 1>]
      [1.000 color rgbt <1, 1, 1, 1>]
    }
  }
}

// Wet band and algae just above the waterline (in slope coordinates the
// waterline sits a known distance down the slope).
#declare WetStart = (D - H) / sin(radians(SlopeA));
#declare T_Lining = texture {
  T_Stone
}
texture {
  pigment {
    gradient x
    turbulence 0.02
    color_map {
      [0.00 color rgbt <1, 1, 1, 1>]
      [WetStart / SlopeL - 0.10 color rgbt <1, 1, 1, 1>]
      [WetStart / SlopeL - 0.03 color rgbt <0.22, 0.24, 0.18, 0.55>]
      [WetStart / SlopeL         color rgbt <0.16, 0.20, 0.12, 0.25>]
      [1.00 color rgbt <0.16, 0.20, 0.12, 0.25>]
    }
    scale SlopeL
  }
}

// One lined bank, built lying flat (surface at y = 0, running down-slope
// along +x) and then tipped into place.
#declare Bank = box {
  <0, -0.45, -20>, <SlopeL + 0.2, 0, Reach>
  texture { T_Lining }
  rotate -SlopeA * z
}

object { Bank translate <-Top, 0, 0> }
object { Bank scale <-1, 1, 1> translate <Top, 0, 0> }

// Concrete coping along both top edges.
#declare Coping = box {
  <-0.05, -0.30, -20>, <0.42, 0.09, Reach>
  texture {
    pigment {
      granite
      color_map {
        [0.0 color rgb <0.40, 0.39, 0.36>]
        [0.6 color rgb <0.46, 0.45, 0.41>]
        [1.0 color rgb <0.32, 0.31, 0.29>]
      }
      scale 0.4
    }
    normal { granite 0.25 scale 0.05 }
    finish { diffuse 0.8 }
  }
  texture {
    // Expansion joints every six metres.
    pigment {
      gradient z
      color_map {
        [0.000 color rgbt <0.25, 0.25, 0.24, 0>]
        [0.004 color rgbt <0.25, 0.25, 0.24, 0>]
        [0.006 color rgbt <1, 1, 1, 1>]
        [1.000 color rgbt <1, 1, 1, 1>]
      }
      scale 6
    }
  }
}
object { Coping translate <-Top - 0.38, 0, 0> }
object { Coping scale <-1, 1, 1> translate <Top + 0.38, 0, 0> }

// Bed of the canal, mostly hidden by the water.
box {
  <-Top, -D - 0.5, -20>, <Top, -D, Reach>
  pigment { color rgb <0.23, 0.21, 0.16> }
  normal { bumps 0.6 scale 0.2 }
}

// --------------------------------------------------------------------- water
#declare WaterY = -D + H;
box {
  <-Top, -D - 0.4, -20>, <Top, WaterY, Reach>
  texture {
    pigment { color rgbf <0.10, 0.14, 0.09, 0.35> }
    normal {
      average
      normal_map {
        [1.0 bumps 0.14 scale <2.4, 1, 0.55>]
        [1.0 wrinkles 0.12 scale <0.7, 1, 0.22>]
        [0.6 waves 0.15 frequency 1.4 scale <6, 1, 1.3>]
      }
      translate <0.3, 0, 7>
    }
    finish {
      diffuse 0.15
      specular 0.6 roughness 0.006
      reflection { 0.02, 0.7 fresnel on }
      conserve_energy
    }
  }
  interior {
    ior 1.33
    fade_distance 0.35
    fade_power 1001
    fade_color <0.16, 0.22, 0.12>
  }
}

// -------------------------------------------------------------------- ground
// Grass verge
#declare T_Grass = texture {
  pigment {
    granite
    turbulence 0.6
    color_map {
      [0.00 color rgb <0.06, 0.10, 0.03>]
      [0.30 color rgb <0.13, 0.19, 0.06>]
      [0.55 color rgb <0.21, 0.25, 0.09>]
      [0.75 color rgb <0.34, 0.32, 0.15>]
      [0.90 color rgb <0.12, 0.19, 0.04>]
      [1.00 color rgb <0.25, 0.30, 0.10>]
    }
    scale 0.12
  }
  normal {
    average
    normal_map {
      [1 granite 2.5 scale <0.015, 0.05, 0.015>]
      [1 wrinkles 0.8 scale 0.25]
    }
  }
  finish { diffuse 0.8 }
}

// Farm track (left bank): two worn wheel ruts with grass in between.
#declare T_Track = texture {
  pigment {
    gradient x
    turbulence 0.08
    color_map {
      [0.00 color rgb <0.20, 0.26, 0.08>]
      [0.12 color rgb <0.38, 0.32, 0.23>]
      [0.32 color rgb <0.43, 0.36, 0.26>]
      [0.42 color rgb <0.26, 0.28, 0.12>]
      [0.58 color rgb <0.24, 0.28, 0.10>]
      [0.68 color rgb <0.42, 0.35, 0.25>]
      [0.88 color rgb <0.39, 0.33, 0.24>]
      [1.00 color rgb <0.19, 0.25, 0.07>]
    }
    scale 3.0
  }
  normal {
    average
    normal_map {
      [1 granite 0.5 scale 0.04]
      [1 bumps 0.4 scale 0.4]
    }
  }
  finish { diffuse 0.8 }
}

// Crop rows running parallel to the canal: green plants over dark soil.
#macro T_Crop(Plant1, Plant2, Soil, Pitch, Fill)
    pigment {
      gradient x
      pigment_map {
        [0.00 color rgb Soil]
        [0.5 - Fill / 2 color rgb Soil]
        [0.5 - Fill / 2 + 0.04
          granite turbulence 0.4
          color_map { [0 color rgb Plant1] [1 color rgb Plant2] }
          scale <0.05, 0.05, 0.12> / Pitch]
        [0.5 + Fill / 2 - 0.04
          granite turbulence 0.4
          color_map { [0 color rgb Plant1] [1 color rgb Plant2] }
          scale <0.05, 0.05, 0.12> / Pitch]
        [0.5 + Fill / 2 color rgb Soil]
        [1.00 color rgb Soil]
      }
      scale Pitch
    }
    normal {
      average
      normal_map {
        [1 gradient x 1.4 triangle_wave scale Pitch]
        [1 granite 0.8 scale 0.05]
      }
    }
    finish { diffuse 0.82 }
#end

// The large fields, with gentle variation in tone so they do not look
// painted on.
// Ripe wheat on the left: no rows to speak of, just streaky ears and the
// odd darker patch where the crop has lodged.
#declare T_FieldLeft = texture {
  pigment {
    granite
    turbulence 0.3
    color_map {
      [0.00 color rgb <0.30, 0.20, 0.06>]
      [0.30 color rgb <0.46, 0.32, 0.10>]
      [0.60 color rgb <0.55, 0.40, 0.14>]
      [0.85 color rgb <0.62, 0.47, 0.19>]
      [1.00 color rgb <0.40, 0.28, 0.09>]
    }
    scale <0.05, 0.05, 0.2>
  }
  normal {
    average
    normal_map {
      [1 granite 2.0 scale <0.04, 0.04, 0.15>]
      [1 gradient x 0.6 triangle_wave scale 0.25]
    }
  }
  finish { diffuse 0.85 }
}
texture {
  pigment {
    bozo turbulence 0.6
    color_map {
      [0.0 color rgbt <0.25, 0.18, 0.05, 0.6>]
      [0.4 color rgbt <1, 1, 1, 1>]
      [0.8 color rgbt <1, 1, 1, 1>]
      [1.0 color rgbt <0.62, 0.50, 0.25, 0.7>]
    }
    scale <12, 1, 30>
  }
}
#declare T_RowsRight = texture {
  T_Crop(<0.11, 0.19, 0.04>, <0.21, 0.27, 0.08>, <0.20, 0.15, 0.10>, 0.45, 0.62)
}
#declare T_FarRight = texture {
  pigment {
    granite
    color_map {
      [0.0 color rgb <0.12, 0.18, 0.06>]
      [1.0 color rgb <0.20, 0.24, 0.09>]
    }
    scale <0.4, 0.4, 3>
  }
  finish { diffuse 0.82 }
}
#declare T_FieldRight = texture {
  function { min(max(z - 40, 0) / 140, 1) }
  texture_map {
    [0.0 T_RowsRight]
    [1.0 T_FarRight]
  }
}

#declare Ground = -Top - 0.38;   // outer edge of the left coping
// Left bank: verge, track, verge, field.
box { <-Top - 2.4, -0.5, -20>, <-Top - 0.33, 0.02, Reach> texture { T_Grass } }
box { <-Top - 5.4, -0.5, -20>, <-Top - 2.4, 0.0, Reach>   texture { T_Track } }
box { <-Top - 6.8, -0.5, -20>, <-Top - 5.4, 0.03, Reach>  texture { T_Grass } }
box { <-6000, -0.5, -20>, <-Top - 6.8, 0.0, 8000>
      texture { T_FieldLeft translate 0.2 * x } }
// Right bank: verge, field.
box { <Top + 0.33, -0.5, -20>, <Top + 2.0, 0.02, Reach>  texture { T_Grass } }
box { <Top + 2.0, -0.5, -20>, <6000, 0.0, 8000>          texture { T_FieldRight } }
// Far land beyond the end of the canal.
box { <-6000, -0.5, Reach>, <6000, 0.0, 20000> texture { T_FieldRight } }
// (nothing beyond: the far box runs past the horizon)

// ---------------------------------------------------------------- vegetation
#declare T_Leaves = texture {
  pigment {
    granite
    turbulence 0.5
    color_map {
      [0.0 color rgb <0.02, 0.05, 0.01>]
      [0.5 color rgb <0.07, 0.15, 0.03>]
      [0.8 color rgb <0.14, 0.24, 0.05>]
      [1.0 color rgb <0.25, 0.32, 0.09>]
    }
    scale 0.4
  }
  normal { granite 4.0 scale 0.25 }
  finish { diffuse 0.75 }
}

// A rounded tree crown made of a few overlapping lumpy spheres.
#macro Tree(P, R)
  union {
    cylinder { <0, 0, 0>, <0, R * 0.9, 0>, R * 0.07
               pigment { color rgb <0.16, 0.12, 0.09> } }
    blob {
      threshold 0.5
      #local I = 0;
      #while (I < 26)
        sphere {
          <(rand(Seed) - 0.5) * R * 2.2, R * (0.8 + rand(Seed) * 0.9),
           (rand(Seed) - 0.5) * R * 2.0>,
          R * (0.32 + rand(Seed) * 0.3), 1
        }
        #local I = I + 1;
      #end
    }
    texture { T_Leaves }
    translate P
  }
#end

// Poplar: tall and narrow, planted in rows along field roads.
#macro Poplar(P, Hgt)
  union {
    cylinder { <0, 0, 0>, <0, Hgt * 0.3, 0>, Hgt * 0.018
               pigment { color rgb <0.45, 0.43, 0.38> } }
    blob {
      threshold 0.5
      #local J = 0;
      #while (J < 22)
        #local Yj = 0.25 + rand(Seed) * 0.65;
        sphere {
          <(rand(Seed) - 0.5) * 0.12, Yj, (rand(Seed) - 0.5) * 0.12> * Hgt,
          Hgt * (0.06 + 0.05 * sin(pi * (Yj - 0.2) / 0.8)) * (0.8 + rand(Seed) * 0.5), 1
        }
        #local J = J + 1;
      #end
    }
    texture { T_Leaves }
    translate P
  }
#end

// Distant tree belt across the plain, with a village cluster of larger
// crowns on the left.
#declare I = 0;
#while (I < 520)
  #declare Zt = 480 + rand(Seed) * 320;
  #declare Xt = -1400 + rand(Seed) * 2800;
  #if (abs(Xt) > 16)
    Tree(<Xt, 0, Zt>, 4.5 + rand(Seed) * 4.5)
  #end
  #declare I = I + 1;
#end
#declare I = 0;
#while (I < 70)
  Tree(<-260 + rand(Seed) * 160, 0, 300 + rand(Seed) * 90>, 4 + rand(Seed) * 3)
  #declare I = I + 1;
#end

// Poplar row along the field road that crosses the canal far ahead.
#declare I = 0;
#while (I < 120)
  #declare Xt = -420 + I * 7 + rand(Seed) * 4;
  #if (abs(Xt) > 12)
    Poplar(<Xt, 0, 390 + rand(Seed) * 3>, 13 + rand(Seed) * 6)
  #end
  #declare I = I + 1;
#end

// A few groups of broadleaf trees out in the fields on either side.
#declare I = 0;
#while (I < 40)
  #declare G = mod(I, 4);
  #declare Xt = select(G - 1.5, -1, 1) * (40 + G * 35) + (rand(Seed) - 0.5) * 18;
  Tree(<Xt, 0, 150 + G * 45 + rand(Seed) * 25>, 3.5 + rand(Seed) * 2.5)
  #declare I = I + 1;
#end

// A small farm house with a grey tiled roof among the left-hand trees.
union {
  box { <0, 0, 0>, <12, 3.2, 6> pigment { color rgb <0.80, 0.78, 0.72> } }
  prism {
    linear_sweep linear_spline 0, 12, 4,
    <-0.5, 3.2>, <6.5, 3.2>, <3, 5.0>, <-0.5, 3.2>
    rotate -90 * z
    rotate 90 * x
    pigment { color rgb <0.30, 0.31, 0.33> }
  }
  finish { diffuse 0.8 }
  rotate 8 * y
  translate <-120, 0, 285>
}

// Bridge deck of the crossing field road far ahead, low over the canal.
box {
  <-Top - 2, -0.15, 386>, <Top + 2, 0.45, 390>
  pigment { color rgb <0.70, 0.69, 0.66> }
  normal { granite 0.2 scale 0.2 }
}
