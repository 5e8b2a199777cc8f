<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>QDialog</name>
    <message>
        <source>项目信息</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>封面</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>留空则用研究标题</source>
        <translation>blank: the study's title</translation>
    </message>
    <message>
        <source>工程编号</source>
        <translation>Project number</translation>
    </message>
    <message>
        <source>设计阶段</source>
        <translation>Design stage</translation>
    </message>
    <message>
        <source>签署（留空则在计算书中留出签字横线）</source>
        <translation>Sign-off (blank: lines to sign on in the report)</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculated</translation>
    </message>
    <message>
        <source>校核</source>
        <translation>Checked</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>计算目的与工程概况</source>
        <translation>Purpose and the project</translation>
    </message>
    <message>
        <source>计算目的</source>
        <translation>Purpose</translation>
    </message>
    <message>
        <source>工程概况</source>
        <translation>The project</translation>
    </message>
    <message>
        <source>基础资料来源</source>
        <translation>Source of the base data</translation>
    </message>
    <message>
        <source>复核标准（留空则不复核）</source>
        <translation>Criteria (blank: not checked)</translation>
    </message>
    <message>
        <source>超高 (m)</source>
        <translation>Freeboard (m)</translation>
    </message>
    <message>
        <source>水面以上至岸顶的最小超高</source>
        <translation>The least height of the bank top above the water</translation>
    </message>
    <message>
        <source>渠深 (m)</source>
        <translation>Channel depth (m)</translation>
    </message>
    <message>
        <source>断面计算的渠底至岸顶深度</source>
        <translation>Depth from the bed to the bank top of the channel section</translation>
    </message>
    <message>
        <source>不冲流速 (m/s)</source>
        <translation>Velocity against scour (m/s)</translation>
    </message>
    <message>
        <source>流速不得大于此值</source>
        <translation>The velocity must not exceed it</translation>
    </message>
    <message>
        <source>不淤流速 (m/s)</source>
        <translation>Velocity against silting (m/s)</translation>
    </message>
    <message>
        <source>流速不得小于此值</source>
        <translation>The velocity must not fall below it</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Velmora 工作台：明渠水力计算</source>
        <translation>Velmora Workbench: open-channel hydraulics</translation>
    </message>
    <message>
        <source>不开窗口，把研究的计算书写入 PDF 文件</source>
        <translation>write the study's report to a PDF file, without a window</translation>
    </message>
    <message>
        <source>界面语言：zh 或 en</source>
        <translation>language: zh or en</translation>
    </message>
    <message>
        <source>要打开的研究文件 (.velmora)</source>
        <translation>the study file to open (.velmora)</translation>
    </message>
    <message>
        <source>项目信息</source>
        <translation>Project</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::ChannelPage</name>
    <message>
        <source>断面计算</source>
        <translation>Channel section</translation>
    </message>
    <message>
        <source>流量 Q</source>
        <translation>Discharge Q</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>抛物线系数 p</source>
        <translation>Parabola coefficient p</translation>
    </message>
    <message>
        <source>半径 r</source>
        <translation>Radius r</translation>
    </message>
    <message>
        <source>底宽 b</source>
        <translation>Bottom width b</translation>
    </message>
    <message>
        <source>底坡 i</source>
        <translation>Bed slope i</translation>
    </message>
    <message>
        <source>边坡系数 m</source>
        <translation>Side slope m</translation>
    </message>
    <message>
        <source>圆心角 θ0</source>
        <translation>Arc angle θ0</translation>
    </message>
    <message>
        <source>渠道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>梯形</source>
        <translation>Trapezoid</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>抛物线形</source>
        <translation>Parabola</translation>
    </message>
    <message>
        <source>U形</source>
        <translation>U section</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>断面形式</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>断面形式(&amp;S)</source>
        <translation>&amp;Section</translation>
    </message>
    <message>
        <source>流量，设计流量</source>
        <translation>Discharge, the design flow</translation>
    </message>
    <message>
        <source>曼宁糙率系数</source>
        <translation>Manning's roughness coefficient</translation>
    </message>
    <message>
        <source>断面参数：底宽、抛物线系数或半径</source>
        <translation>Section parameter: bottom width, parabola coefficient or radius</translation>
    </message>
    <message>
        <source>渠道底坡（纵坡）</source>
        <translation>Bed slope of the channel (longitudinal)</translation>
    </message>
    <message>
        <source>边坡系数 m（水平:竖直）</source>
        <translation>Side-slope coefficient m (horizontal : vertical)</translation>
    </message>
    <message>
        <source>U形断面底部圆弧的圆心角，度</source>
        <translation>Central angle of the bottom arc of the U section, degrees</translation>
    </message>
    <message>
        <source>动能修正系数 α</source>
        <translation>Kinetic-energy coefficient α</translation>
    </message>
    <message>
        <source>计算方式</source>
        <translation>Computation</translation>
    </message>
    <message>
        <source>经典公式</source>
        <translation>Classic formulas</translation>
    </message>
    <message>
        <source>精确几何</source>
        <translation>Exact geometry</translation>
    </message>
    <message>
        <source>经典公式：计算器原有的断面公式；精确几何：抛物线弧长与圆周率取精确值</source>
        <translation>Classic: the calculator's own section formulas; exact: the parabola's true arc length and exact pi</translation>
    </message>
    <message>
        <source>国际单位 (SI)</source>
        <translation>SI units</translation>
    </message>
    <message>
        <source>英制单位 (US)</source>
        <translation>US customary units</translation>
    </message>
    <message>
        <source>单位制：米、立方米每秒，或英尺、立方英尺每秒</source>
        <translation>Units: metres and m³/s, or feet and ft³/s</translation>
    </message>
    <message>
        <source>经典迭代</source>
        <translation>Classic iterations</translation>
    </message>
    <message>
        <source>收敛求解</source>
        <translation>Converged</translation>
    </message>
    <message>
        <source>经典迭代：计算器的迭代步骤；收敛求解：把水深求到方程的根</source>
        <translation>Classic: the calculator's iterations; converged: depths solved to the roots of their equations</translation>
    </message>
    <message>
        <source>几何(&amp;G)</source>
        <translation>&amp;Geometry</translation>
    </message>
    <message>
        <source>单位(&amp;U)</source>
        <translation>&amp;Units</translation>
    </message>
    <message>
        <source>方法(&amp;M)</source>
        <translation>&amp;Method</translation>
    </message>
    <message>
        <source>由正常水深反算</source>
        <translation>Solve from a normal depth</translation>
    </message>
    <message>
        <source>断面参数 F</source>
        <translation>Section parameter F</translation>
    </message>
    <message>
        <source>要反算的量：其余输入不变，使正常水深等于给定水深</source>
        <translation>The input to solve for, the others unchanged, so that the normal depth is the given depth</translation>
    </message>
    <message>
        <source>给定的正常水深；留空则不反算</source>
        <translation>The given normal depth; leave blank to solve nothing</translation>
    </message>
    <message>
        <source>反算(&amp;X)</source>
        <translation>Solve &amp;for</translation>
    </message>
    <message>
        <source>正常水深(&amp;D)</source>
        <translation>Normal &amp;depth</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>临界水深 hk</source>
        <translation>Critical depth hk</translation>
    </message>
    <message>
        <source>临界底坡 ik</source>
        <translation>Critical slope ik</translation>
    </message>
    <message>
        <source>正常水深 h0</source>
        <translation>Normal depth h0</translation>
    </message>
    <message>
        <source>正常水深处流速 V</source>
        <translation>Velocity at h0, V</translation>
    </message>
    <message>
        <source>正常水深处弗劳德数 Fr</source>
        <translation>Froude number at h0, Fr</translation>
    </message>
    <message>
        <source>正常水深处断面比能 E</source>
        <translation>Specific energy at h0, E</translation>
    </message>
    <message>
        <source>临界水深处流速 Vk</source>
        <translation>Velocity at hk, Vk</translation>
    </message>
    <message>
        <source>临界水深处断面比能 Ek</source>
        <translation>Specific energy at hk, Ek</translation>
    </message>
    <message>
        <source>底坡类型</source>
        <translation>Bed slope</translation>
    </message>
    <message>
        <source>正常水深处流态</source>
        <translation>Flow at h0</translation>
    </message>
    <message>
        <source>正常水深</source>
        <translation>the normal depth</translation>
    </message>
    <message>
        <source>输入有误：请改正标红的输入框；结果仍为上次的计算结果</source>
        <translation>Input error: correct the boxes marked red; the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>断面比能曲线</source>
        <translation>Specific energy curve</translation>
    </message>
    <message>
        <source>断面比能 E</source>
        <translation>Specific energy E</translation>
    </message>
    <message>
        <source>水深 h</source>
        <translation>Depth h</translation>
    </message>
    <message>
        <source>E(h)</source>
        <translation>E(h)</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>几何</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>重力加速度 g</source>
        <translation>Gravity g</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>几何：精确几何，抛物线湿周取精确弧长，圆周率取精确值。</source>
        <translation>Geometry: exact; the parabola's wetted perimeter is its true arc length, and pi is exact.</translation>
    </message>
    <message>
        <source>方法：收敛求解，水深求到方程的根（相对误差优于 1e-13）。</source>
        <translation>Method: converged; the depths are the roots of their equations (to better than 1e-13 relative).</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>水深</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>流速 V (%1)</source>
        <translation>Velocity V (%1)</translation>
    </message>
    <message>
        <source>弗劳德数 Fr</source>
        <translation>Froude number Fr</translation>
    </message>
    <message>
        <source>断面比能 E (%1)</source>
        <translation>Specific energy E (%1)</translation>
    </message>
    <message>
        <source>流态</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>底坡类型：%1。</source>
        <translation>Bed slope: %1.</translation>
    </message>
    <message>
        <source>给定正常水深 %1 %2，其余输入不变，反算%3：</source>
        <translation>For the normal depth %1 %2, the other inputs unchanged, %3 is solved for: </translation>
    </message>
    <message>
        <source>断面图（按比例），正常水深与临界水深水面线</source>
        <translation>The section to scale, with the normal and critical water levels</translation>
    </message>
    <message>
        <source>断面比能曲线 E(h)</source>
        <translation>Specific energy curve E(h)</translation>
    </message>
    <message>
        <source>GB 50288—2018《灌溉与排水工程设计标准》：渠道均匀流水力计算、渠道超高与不冲不淤流速</source>
        <translation>GB 50288-2018, Standard for design of irrigation and drainage engineering: uniform flow in canals, freeboard, velocities against scour and silting</translation>
    </message>
    <message>
        <source>武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：明渠均匀流、临界水深</source>
        <translation>Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water &amp; Power Press, 2006: uniform flow in open channels, critical depth</translation>
    </message>
    <message>
        <source>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：曼宁公式与临界流</source>
        <translation>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: the Manning formula and critical flow</translation>
    </message>
    <message>
        <source>渠道水流为恒定均匀流，底坡、断面形状、尺寸与糙率沿程不变。</source>
        <translation>The flow in the channel is steady and uniform; slope, shape, size and roughness do not change along it.</translation>
    </message>
    <message>
        <source>水流阻力按曼宁公式计算，糙率 n 沿湿周不变。</source>
        <translation>Friction follows the Manning formula, with one roughness n around the wetted perimeter.</translation>
    </message>
    <message>
        <source>重力加速度 g = %1 %2（%3）。</source>
        <translation>Gravity g = %1 %2 (%3).</translation>
    </message>
    <message>
        <source>单位制默认值</source>
        <translation>the unit system's default</translation>
    </message>
    <message>
        <source>研究中给定</source>
        <translation>given in the study</translation>
    </message>
    <message>
        <source>正常水深 h0 是均匀流的水深，由曼宁公式求得（R = A/χ 为水力半径，χ 为湿周，C 为谢才系数，国际单位制中 k = 1，英制单位中 k = 1.486）：</source>
        <translation>The normal depth h0 is the depth of uniform flow, from the Manning formula (R = A/χ the hydraulic radius, χ the wetted perimeter, C the Chézy coefficient, k = 1 in SI units and 1.486 in US units):</translation>
    </message>
    <message>
        <source>临界水深 hk 是断面比能最小时的水深，满足（A 为过水断面面积，B 为水面宽度）：</source>
        <translation>The critical depth hk is the depth of least specific energy, where (A the flow area, B the water-surface width):</translation>
    </message>
    <message>
        <source>临界底坡 ik = Q²/K(hk)²，K 为临界水深处的流量模数；i &lt; ik 为缓坡，i &gt; ik 为陡坡。流速 V = Q/A，弗劳德数 Fr = (αQ²B/(gA³))^(1/2)，断面比能 E = h + αV²/(2g)：</source>
        <translation>The critical slope is ik = Q²/K(hk)², K the conveyance at the critical depth; i &lt; ik is a mild slope, i &gt; ik a steep one. The velocity, Froude number and specific energy:</translation>
    </message>
    <message>
        <source>几何：经典公式：各断面的面积、湿周与水面宽按其闭合公式计算，抛物线断面的湿周用级数展开的前几项近似。</source>
        <translation>Geometry: classic formulas: each section's area, wetted perimeter and top width from its closed formulas, the parabola's wetted perimeter from the first terms of its series.</translation>
    </message>
    <message>
        <source>方法：经典迭代：临界水深用牛顿法、正常水深用割线法逐步逼近，相邻两次水深之差小于 1e-5 m 时停止，水深精度约 1e-5 m。</source>
        <translation>Method: classic iterations: the critical depth by Newton steps, the normal depth by secant steps, each stopping when two depths in turn differ by less than 1e-5 m; depths good to about 1e-5 m.</translation>
    </message>
    <message>
        <source>正常水深与临界水深处的水力要素</source>
        <translation>Hydraulic quantities at the normal and critical depths</translation>
    </message>
    <message>
        <source>正常水深 h0 = %1 %2 处：</source>
        <translation>At the normal depth h0 = %1 %2:</translation>
    </message>
    <message>
        <source>断面计算：渠深 %1 %2，正常水深 %3 %2，超高 %4 %2</source>
        <translation>Channel section: depth of channel %1 %2, normal depth %3 %2, freeboard %4 %2</translation>
    </message>
    <message>
        <source>超高 ≥ %1 %2</source>
        <translation>freeboard ≥ %1 %2</translation>
    </message>
    <message>
        <source>断面计算：超高</source>
        <translation>Channel section: freeboard</translation>
    </message>
    <message>
        <source>超高 ≥ %1 %2（研究中未给渠深）</source>
        <translation>freeboard ≥ %1 %2 (the study gives no channel depth)</translation>
    </message>
    <message>
        <source>断面计算：正常水深处流速 %1 %2</source>
        <translation>Channel section: velocity at the normal depth %1 %2</translation>
    </message>
    <message>
        <source>不冲流速 ≤ %1 %2</source>
        <translation>velocity against scour ≤ %1 %2</translation>
    </message>
    <message>
        <source>不淤流速 ≥ %1 %2</source>
        <translation>velocity against silting ≥ %1 %2</translation>
    </message>
    <message>
        <source>临界水深 hk = %1 %2 处：</source>
        <translation>At the critical depth hk = %1 %2:</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::ChartView</name>
    <message>
        <source>滚轮缩放，拖动平移，双击复原；右键可导出图片</source>
        <translation>Wheel to zoom, drag to pan, double-click to reset; right-click to export the picture</translation>
    </message>
    <message>
        <source>导出 PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>导出 SVG…</source>
        <translation>Export SVG…</translation>
    </message>
    <message>
        <source>复原视图</source>
        <translation>Reset view</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>导出 SVG</source>
        <translation>Export SVG</translation>
    </message>
    <message>
        <source>SVG 图形 (*.svg)</source>
        <translation>SVG drawings (*.svg)</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::FloodPage</name>
    <message>
        <source>洪水演进</source>
        <translation>Flood routing</translation>
    </message>
    <message>
        <source>渠道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>渠道取自</source>
        <translation>Channel from</translation>
    </message>
    <message>
        <source>本页输入</source>
        <translation>this page</translation>
    </message>
    <message>
        <source>断面计算页的渠道</source>
        <translation type="unfinished">The channel of the Channel section page</translation>
    </message>
    <message>
        <source>河道页的河道</source>
        <translation>the river of River reach</translation>
    </message>
    <message>
        <source>单位制</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>国际单位制（m, m³/s）</source>
        <translation>SI (m, m³/s)</translation>
    </message>
    <message>
        <source>英制（ft, ft³/s）</source>
        <translation>US (ft, ft³/s)</translation>
    </message>
    <message>
        <source>断面形状</source>
        <translation>Section shape</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>梯形</source>
        <translation>Trapezoid</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>抛物线形</source>
        <translation>Parabola</translation>
    </message>
    <message>
        <source>U形</source>
        <translation>U section</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>边坡系数 m</source>
        <translation>Side slope m</translation>
    </message>
    <message>
        <source>圆心角 θ0 (°)</source>
        <translation>Arc angle θ0 (°)</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>底坡 i</source>
        <translation>Bed slope i</translation>
    </message>
    <message>
        <source>渠长 L</source>
        <translation>Length L</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>按单元长度 dx</source>
        <translation>by the cell length dx</translation>
    </message>
    <message>
        <source>按单元数</source>
        <translation>by the number of cells</translation>
    </message>
    <message>
        <source>单元长度 dx</source>
        <translation>Cell length dx</translation>
    </message>
    <message>
        <source>单元数</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>重力加速度 g（空：单位制默认值）</source>
        <translation>Gravity g (blank: the units' default)</translation>
    </message>
    <message>
        <source>计算时段与输出</source>
        <translation>Duration and output</translation>
    </message>
    <message>
        <source>历时 (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>输出时刻 (s)</source>
        <translation>Profiles at t (s)</translation>
    </message>
    <message>
        <source>过程线记录间隔 (s，空：每步)</source>
        <translation>Hydrograph interval (s, blank: every step)</translation>
    </message>
    <message>
        <source>测站 x</source>
        <translation>Stations x</translation>
    </message>
    <message>
        <source>以逗号或空格分隔，如 60, 120, 180</source>
        <translation>separated by commas or blanks, such as 60, 120, 180</translation>
    </message>
    <message>
        <source>距上游端的距离，以逗号或空格分隔</source>
        <translation>distances from the upstream end, separated by commas or blanks</translation>
    </message>
    <message>
        <source>初始状态</source>
        <translation>Initial state</translation>
    </message>
    <message>
        <source>溃坝（坝上、坝下静水）</source>
        <translation>Dam break (still water either side)</translation>
    </message>
    <message>
        <source>均匀水深与流量</source>
        <translation>Uniform depth and discharge</translation>
    </message>
    <message>
        <source>流量 Q 的恒定流</source>
        <translation>Steady flow of a discharge Q</translation>
    </message>
    <message>
        <source>静水位</source>
        <translation>Still water at a level</translation>
    </message>
    <message>
        <source>坝址 x0</source>
        <translation>Dam at x0</translation>
    </message>
    <message>
        <source>坝上水深 h_up</source>
        <translation>Depth above the dam h_up</translation>
    </message>
    <message>
        <source>坝下水深 h_down</source>
        <translation>Depth below the dam h_down</translation>
    </message>
    <message>
        <source>水深 h</source>
        <translation>Depth h</translation>
    </message>
    <message>
        <source>流量 Q</source>
        <translation>Discharge Q</translation>
    </message>
    <message>
        <source>水位 z</source>
        <translation>Level z</translation>
    </message>
    <message>
        <source>上游边界</source>
        <translation>Upstream boundary</translation>
    </message>
    <message>
        <source>下游边界</source>
        <translation>Downstream boundary</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>固壁</source>
        <translation>Wall</translation>
    </message>
    <message>
        <source>自由出流</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>水深</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>水位过程</source>
        <translation>Level hydrograph</translation>
    </message>
    <message>
        <source>流量过程</source>
        <translation>Discharge hydrograph</translation>
    </message>
    <message>
        <source>正常水深（能坡）</source>
        <translation>Normal depth (energy slope)</translation>
    </message>
    <message>
        <source>水位–流量关系</source>
        <translation>Rating (level–discharge)</translation>
    </message>
    <message>
        <source>可从电子表格复制后按 Ctrl+V 粘贴</source>
        <translation>copy from a spreadsheet and paste with Ctrl+V</translation>
    </message>
    <message>
        <source>旁侧入流（可空）</source>
        <translation>Lateral inflows (optional)</translation>
    </message>
    <message>
        <source>填有 x 的行开始一处入流，其下 x 空白的行续写其流量过程；可从电子表格粘贴</source>
        <translation>a row with x starts an inflow, the rows below it with x blank go on with its hydrograph; rows paste from a spreadsheet</translation>
    </message>
    <message>
        <source>时间 t (s)</source>
        <translation>Time t (s)</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculated</translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished">Stop</translation>
    </message>
    <message>
        <source>溃坝计算（Ritter 瞬时全溃，矩形断面，干河床）</source>
        <translation>Dam break (Ritter's instantaneous full breach, rectangle, dry bed)</translation>
    </message>
    <message>
        <source>坝宽 B</source>
        <translation>Dam width B</translation>
    </message>
    <message>
        <source>坝上水深 h0</source>
        <translation>Reservoir depth h0</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>输入后按“计算”</source>
        <translation>Enter the inputs and press Compute</translation>
    </message>
    <message>
        <source>纵剖面</source>
        <translation>Longitudinal profile</translation>
    </message>
    <message>
        <source>流量过程线</source>
        <translation>Discharge hydrographs</translation>
    </message>
    <message>
        <source>水位过程线</source>
        <translation>Level hydrographs</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>抛物线系数 p</source>
        <translation>Parabola coefficient p</translation>
    </message>
    <message>
        <source>半径 r</source>
        <translation>Radius r</translation>
    </message>
    <message>
        <source>底宽 b（三角形为 0）</source>
        <translation>Bottom width b (0 for a triangle)</translation>
    </message>
    <message>
        <source>底宽 b</source>
        <translation>Bottom width b</translation>
    </message>
    <message>
        <source>能坡 S</source>
        <translation>Energy slope S</translation>
    </message>
    <message>
        <source>定水深 h（空：按表）</source>
        <translation>Fixed depth h (blank: the table)</translation>
    </message>
    <message>
        <source>位置 x</source>
        <translation>Position x</translation>
    </message>
    <message>
        <source>圆心角 θ0</source>
        <translation>Arc angle θ0</translation>
    </message>
    <message>
        <source>重力加速度 g</source>
        <translation>Gravity g</translation>
    </message>
    <message>
        <source>历时</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>输出时刻</source>
        <translation>Profiles at t</translation>
    </message>
    <message>
        <source>过程线记录间隔</source>
        <translation>Hydrograph interval</translation>
    </message>
    <message>
        <source>断面计算</source>
        <translation>Channel section</translation>
    </message>
    <message>
        <source>河道</source>
        <translation>River reach</translation>
    </message>
    <message>
        <source>已停止：结果仍为上次的计算结果</source>
        <translation>Stopped: the results are still those of the last run</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>正在计算…</source>
        <translation>Computing…</translation>
    </message>
    <message>
        <source>Audusse E, Bouchut F, Bristeau M-O, Klein R, Perthame B. A fast and stable well-balanced scheme with hydrostatic reconstruction for shallow water flows. SIAM J. Sci. Comput. 25, 2004</source>
        <translation>Audusse E, Bouchut F, Bristeau M-O, Klein R, Perthame B. A fast and stable well-balanced scheme with hydrostatic reconstruction for shallow water flows. SIAM J. Sci. Comput. 25, 2004</translation>
    </message>
    <message>
        <source>Liang Q, Marche F. Numerical resolution of well-balanced shallow water equations with complex source terms. Adv. Water Resour. 32, 2009</source>
        <translation>Liang Q, Marche F. Numerical resolution of well-balanced shallow water equations with complex source terms. Adv. Water Resour. 32, 2009</translation>
    </message>
    <message>
        <source>Ritter A. Die Fortpflanzung der Wasserwellen. Z. Ver. Dtsch. Ing. 36, 1892</source>
        <translation>Ritter A. Die Fortpflanzung der Wasserwellen. Z. Ver. Dtsch. Ing. 36, 1892</translation>
    </message>
    <message>
        <source>洪水演进按一维圣维南方程计算，断面内水位水平，流速沿断面均匀分布。</source>
        <translation>The flood is routed by the one-dimensional Saint-Venant equations: the water surface level across a section, the velocity uniform over it.</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>一维圣维南方程的守恒形式按有限体积 Godunov 格式求解：各界面用 HLL 近似黎曼解（Harten、Lax、van Leer 1983，波速界限按 Davis 1988），MUSCL 重构（van Leer 1979），静水重构（Audusse 等 2004）使静水保持静止、水深不为负，Heun 二阶强稳定 Runge–Kutta 时间推进（Shu、Osher 1988），摩阻在每一阶段内半隐式处理（Liang、Marche 2009），Courant 数 0.45。</source>
        <translation>The one-dimensional Saint-Venant equations in conservation form are solved by a finite-volume Godunov scheme: the HLL approximate Riemann solver at every face (Harten, Lax and van Leer 1983, wave speeds bounded after Davis 1988), MUSCL reconstruction (van Leer 1979), the hydrostatic reconstruction (Audusse et al. 2004) that keeps still water still and depths non-negative, Heun's second-order strong-stability-preserving Runge–Kutta step (Shu and Osher 1988), friction semi-implicit in each stage (Liang and Marche 2009), Courant number 0.45.</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>渠长 L (%1)</source>
        <translation>Length L (%1)</translation>
    </message>
    <message>
        <source>单元长度 dx (%1)</source>
        <translation>Cell length dx (%1)</translation>
    </message>
    <message>
        <source>测站 x (%1)</source>
        <translation>Stations x (%1)</translation>
    </message>
    <message>
        <source>旁侧入流 x = %1</source>
        <translation>Lateral inflow at x = %1</translation>
    </message>
    <message>
        <source>输入有误</source>
        <translation>Inputs in error</translation>
    </message>
    <message>
        <source>计算成果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>单元 %1 个，单元长度 %2 %3，计算 %4 步至 t = %5 s。</source>
        <translation>%1 cells of %2 %3, %4 steps to t = %5 s.</translation>
    </message>
    <message>
        <source>各测站峰值流量、最高水位及前锋到达时间</source>
        <translation>Peak discharge, peak level and the front's arrival at each station</translation>
    </message>
    <message>
        <source>x = %1 %2 峰值流量</source>
        <translation>Peak discharge at x = %1 %2</translation>
    </message>
    <message>
        <source>测站流量过程线</source>
        <translation>Discharge hydrographs at the stations</translation>
    </message>
    <message>
        <source>测站水位过程线</source>
        <translation>Level hydrographs at the stations</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::MainWindow</name>
    <message>
        <source>项目名称(&amp;T)：</source>
        <translation>Project &amp;title:</translation>
    </message>
    <message>
        <source>项目名称，印在计算书的首页</source>
        <translation>The project's title, printed at the head of the report</translation>
    </message>
    <message>
        <source>选择计算页面（Ctrl+PgUp / Ctrl+PgDown 切换）</source>
        <translation>Choose a page (Ctrl+PgUp / Ctrl+PgDown to switch)</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>新建研究</source>
        <translation>Start a new study</translation>
    </message>
    <message>
        <source>打开(&amp;O)…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>打开研究文件</source>
        <translation>Open a study file</translation>
    </message>
    <message>
        <source>最近的文件(&amp;R)</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存研究文件</source>
        <translation>Save the study file</translation>
    </message>
    <message>
        <source>另存为(&amp;A)…</source>
        <translation>Save &amp;as…</translation>
    </message>
    <message>
        <source>以新文件名保存研究</source>
        <translation>Save the study under a new name</translation>
    </message>
    <message>
        <source>导出计算书(&amp;E)…</source>
        <translation>&amp;Export report…</translation>
    </message>
    <message>
        <source>把计算书导出为 PDF 文件</source>
        <translation>Export the report as a PDF file</translation>
    </message>
    <message>
        <source>打印(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>打印计算书</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销上一次修改</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重做撤销的修改</source>
        <translation>Redo the change undone</translation>
    </message>
    <message>
        <source>页面(&amp;V)</source>
        <translation>&amp;Pages</translation>
    </message>
    <message>
        <source>下一页面</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>转到下一个计算页面</source>
        <translation>Go to the next page</translation>
    </message>
    <message>
        <source>上一页面</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>转到上一个计算页面</source>
        <translation>Go to the previous page</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>关于本程序</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>关于 Velmora 工作台</source>
        <translation>About Velmora Workbench</translation>
    </message>
    <message>
        <source>Velmora 工作台 %1
明渠水力计算：临界水深、正常水深及其相关计算。</source>
        <translation>Velmora Workbench %1
Open-channel hydraulics: critical and normal depths and what follows from them.</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Velmora 工作台</source>
        <translation>Velmora Workbench</translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation>Opened %1</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>计算书已导出到 %1</source>
        <translation>Report exported to %1</translation>
    </message>
    <message>
        <source>研究已修改，是否保存？</source>
        <translation>The study has changed. Save it?</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>打开研究</source>
        <translation>Open study</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>计算书.pdf</source>
        <translation>report.pdf</translation>
    </message>
    <message>
        <source>导出计算书</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>停止这项计算（Esc）</source>
        <translation>Stop this computation (Esc)</translation>
    </message>
    <message>
        <source>计算已取消</source>
        <translation>Computation cancelled</translation>
    </message>
    <message>
        <source>计算完成</source>
        <translation>Computation finished</translation>
    </message>
    <message>
        <source>项目信息(&amp;I)…</source>
        <translation>&amp;Project…</translation>
    </message>
    <message>
        <source>计算书的封面、签署、工程概况与复核标准</source>
        <translation>The report's cover, sign-off, description of the project and criteria</translation>
    </message>
    <message>
        <source>输入有误</source>
        <translation>Inputs in error</translation>
    </message>
    <message>
        <source>（框中为“%1”）</source>
        <translation> (the box holds "%1")</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::ProfilePage</name>
    <message>
        <source>水面曲线</source>
        <translation>Water-surface profile</translation>
    </message>
    <message>
        <source>流量 Q</source>
        <translation>Discharge Q</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>抛物线系数 p</source>
        <translation>Parabola coefficient p</translation>
    </message>
    <message>
        <source>半径 r</source>
        <translation>Radius r</translation>
    </message>
    <message>
        <source>底宽 b</source>
        <translation>Bottom width b</translation>
    </message>
    <message>
        <source>底坡 i</source>
        <translation>Bed slope i</translation>
    </message>
    <message>
        <source>边坡系数 m</source>
        <translation>Side slope m</translation>
    </message>
    <message>
        <source>圆心角 θ0</source>
        <translation>Arc angle θ0</translation>
    </message>
    <message>
        <source>渠道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>采用断面计算页的渠道(&amp;C)</source>
        <translation>Use the &amp;channel of the Channel section page</translation>
    </message>
    <message>
        <source>勾选后，断面形式、流量、糙率、底坡等全部取自断面计算页，并随其改动重新计算</source>
        <translation>When ticked, the section, discharge, roughness, slope and the rest come from the Channel section page, and the profile follows its changes</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>梯形</source>
        <translation>Trapezoid</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>抛物线形</source>
        <translation>Parabola</translation>
    </message>
    <message>
        <source>U形</source>
        <translation>U section</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>断面形式</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>流量，设计流量</source>
        <translation>Discharge, the design flow</translation>
    </message>
    <message>
        <source>曼宁糙率系数</source>
        <translation>Manning's roughness coefficient</translation>
    </message>
    <message>
        <source>断面参数：底宽、抛物线系数或半径</source>
        <translation>Section parameter: bottom width, parabola coefficient or radius</translation>
    </message>
    <message>
        <source>渠道底坡（纵坡）</source>
        <translation>Bed slope of the channel (longitudinal)</translation>
    </message>
    <message>
        <source>边坡系数 m（水平:竖直）</source>
        <translation>Side-slope coefficient m (horizontal : vertical)</translation>
    </message>
    <message>
        <source>U形断面底部圆弧的圆心角，度</source>
        <translation>Central angle of the bottom arc of the U section, degrees</translation>
    </message>
    <message>
        <source>动能修正系数 α</source>
        <translation>Kinetic-energy coefficient α</translation>
    </message>
    <message>
        <source>经典公式</source>
        <translation>Classic formulas</translation>
    </message>
    <message>
        <source>精确几何</source>
        <translation>Exact geometry</translation>
    </message>
    <message>
        <source>经典公式：计算器原有的断面公式；精确几何：抛物线弧长与圆周率取精确值</source>
        <translation>Classic: the calculator's own section formulas; exact: the parabola's true arc length and exact pi</translation>
    </message>
    <message>
        <source>几何</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>国际单位 (SI)</source>
        <translation>SI units</translation>
    </message>
    <message>
        <source>英制单位 (US)</source>
        <translation>US customary units</translation>
    </message>
    <message>
        <source>单位制：米、立方米每秒，或英尺、立方英尺每秒</source>
        <translation>Units: metres and m³/s, or feet and ft³/s</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>经典迭代</source>
        <translation>Classic iterations</translation>
    </message>
    <message>
        <source>收敛求解</source>
        <translation>Converged</translation>
    </message>
    <message>
        <source>经典迭代：计算器的迭代步骤；收敛求解：把水深求到方程的根</source>
        <translation>Classic: the calculator's iterations; converged: depths solved to the roots of their equations</translation>
    </message>
    <message>
        <source>方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>河段与控制水深</source>
        <translation>Reach and control depths</translation>
    </message>
    <message>
        <source>河段长度，自上游端 x = 0 至下游端 x = L</source>
        <translation>Length of the reach, from the upstream end x = 0 to the downstream end x = L</translation>
    </message>
    <message>
        <source>列表中相邻计算断面的间距</source>
        <translation>Distance between neighbouring stations of the table</translation>
    </message>
    <message>
        <source>下游端 x = L 处的水深（堰、闸或水库控制），控制缓流，向上游推算；可留空</source>
        <translation>Depth at the downstream end x = L (weir, gate or reservoir); controls subcritical flow, computed upstream; may be blank</translation>
    </message>
    <message>
        <source>上游端 x = 0 处的水深（如闸下出流），控制急流，向下游推算；可留空</source>
        <translation>Depth at the upstream end x = 0 (below a sluice gate, say); controls supercritical flow, computed downstream; may be blank</translation>
    </message>
    <message>
        <source>河段长度 L</source>
        <translation>Reach length L</translation>
    </message>
    <message>
        <source>断面间距 Δx</source>
        <translation>Station step Δx</translation>
    </message>
    <message>
        <source>下游控制水深</source>
        <translation>Downstream depth</translation>
    </message>
    <message>
        <source>上游控制水深</source>
        <translation>Upstream depth</translation>
    </message>
    <message>
        <source>各计算断面的水力要素；空白处没有水面线到达</source>
        <translation>The water at each station; blank where no profile reaches</translation>
    </message>
    <message>
        <source>渠道取自断面计算页：</source>
        <translation>Channel from the Channel section page:</translation>
    </message>
    <message>
        <source>输入有误：请改正标红的输入框；结果仍为上次的计算结果</source>
        <translation>Input error: correct the boxes marked red; the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>x (%1)</source>
        <translation>x (%1)</translation>
    </message>
    <message>
        <source>河底 z (%1)</source>
        <translation>Bed z (%1)</translation>
    </message>
    <message>
        <source>水深 h (%1)</source>
        <translation>Depth h (%1)</translation>
    </message>
    <message>
        <source>水位 (%1)</source>
        <translation>Level (%1)</translation>
    </message>
    <message>
        <source>流速 V (%1)</source>
        <translation>Velocity V (%1)</translation>
    </message>
    <message>
        <source>弗劳德数 Fr</source>
        <translation>Froude number Fr</translation>
    </message>
    <message>
        <source>断面比能 E (%1)</source>
        <translation>Specific energy E (%1)</translation>
    </message>
    <message>
        <source>摩阻坡度 Sf</source>
        <translation>Friction slope Sf</translation>
    </message>
    <message>
        <source>曲线类型</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>水深 h</source>
        <translation>Depth h</translation>
    </message>
    <message>
        <source>水位</source>
        <translation>level</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>棱柱形渠道恒定渐变流的水面曲线由微分方程 dh/dx = (i − Sf)/(1 − Fr²) 求得，其中 Sf = Q²/K² 为摩阻坡度，K 为流量模数，Fr² = αQ²B/(gA³)。桩号 x 自上游端（x = 0）向下游端（x = L）计，河底高程 z = i·(L − x)。缓流由下游控制水深向上游推算，急流由上游控制水深向下游推算，均以自适应步长的龙格-库塔法（Dormand-Prince）积分；两者同时存在时，在二者动量函数 M = Q²/(gA) + A·ȳ 相等处发生水跃，水跃长度按 6.1 y2 估计。水面曲线类型（M1、M2、S2 等）按底坡类型及水深与正常水深、临界水深的关系确定。</source>
        <translation>The water surface of steady, gradually varied flow in a prismatic channel follows dh/dx = (i − Sf)/(1 − Fr²), with the friction slope Sf = Q²/K², K the conveyance, and Fr² = αQ²B/(gA³). Stations x run from the upstream end (x = 0) to the downstream end (x = L); the bed lies at z = i·(L − x). Subcritical flow is integrated upstream from the downstream depth, supercritical flow downstream from the upstream depth, both by an adaptive Runge-Kutta method (Dormand-Prince); with both, the hydraulic jump stands where their momentum functions M = Q²/(gA) + A·ȳ are equal, its length estimated as 6.1 y2. The class of each curve (M1, M2, S2, ...) follows from the slope and where the depth lies against the normal and critical depths.</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>下表每隔 %1 个计算断面列出一个，并列出下游端。</source>
        <translation>The table lists one computed station in %1, and the downstream end.</translation>
    </message>
    <message>
        <source>水面曲线纵剖面：河底、水面、正常水深线与临界水深线、水跃</source>
        <translation>Longitudinal profile: bed, water surface, normal and critical depth lines, jump</translation>
    </message>
    <message>
        <source>下游端控制</source>
        <translation>Downstream end</translation>
    </message>
    <message>
        <source>上游端控制</source>
        <translation>Upstream end</translation>
    </message>
    <message>
        <source>水深</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>堰</source>
        <translation>Weir</translation>
    </message>
    <message>
        <source>闸门</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>下游端 x = L 的水深由给定水深、堰或闸门决定：堰、闸门取其通过渠道流量时的上游水深</source>
        <translation>The depth at the downstream end x = L: given, or held by a weir or gate (its upstream depth when it passes the channel's discharge)</translation>
    </message>
    <message>
        <source>上游端 x = 0 的水深由给定水深或闸门决定：闸门取闸下收缩断面水深 ε' e（闸孔自由出流）</source>
        <translation>The depth at the upstream end x = 0: given, or the contracted depth Cc e below a gate in free gate flow</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>建筑物下游水深，自堰顶或闸底起算（低于其时为负）；留空为自由出流</source>
        <translation>Tailwater depth over the crest or sill (negative below it); blank: a free outfall</translation>
    </message>
    <message>
        <source>闸前水深，自闸底起算；留空时取闸门通过渠道流量所需的水头</source>
        <translation>Upstream depth over the sill; blank: the head at which the gate passes the channel's discharge</translation>
    </message>
    <message>
        <source>下游水深 hs</source>
        <translation>Tailwater hs</translation>
    </message>
    <message>
        <source>闸前水深 H</source>
        <translation>Upstream depth H</translation>
    </message>
    <message>
        <source>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 9、10 章渐变流水面曲线</source>
        <translation>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: chapters 9 and 10, gradually varied flow</translation>
    </message>
    <message>
        <source>武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：棱柱形渠道恒定渐变流水面曲线</source>
        <translation>Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water &amp; Power Press, 2006: steady gradually varied flow in prismatic channels</translation>
    </message>
    <message>
        <source>水面曲线段的水流为恒定渐变流，渠道为棱柱形，沿程摩阻坡度按同水深的均匀流曼宁公式计算。</source>
        <translation>The flow along the profile is steady and gradually varied in a prismatic channel, the friction slope that of uniform flow at the same depth by the Manning formula.</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::RatingPage</name>
    <message>
        <source>流量曲线</source>
        <translation>Rating curves</translation>
    </message>
    <message>
        <source>断面计算页的渠道</source>
        <translation>The channel of the Channel section page</translation>
    </message>
    <message>
        <source>天然断面页的断面</source>
        <translation>The section of the Surveyed section page</translation>
    </message>
    <message>
        <source>断面来源：用“断面计算”页的渠道（断面、糙率、底坡），或“天然断面”页的实测断面；该页修改后本页随之重算</source>
        <translation>Section source: the channel of the Channel section page (section, roughness, slope), or the surveyed section of the Surveyed section page; this page follows its edits</translation>
    </message>
    <message>
        <source>按流量</source>
        <translation>By discharge</translation>
    </message>
    <message>
        <source>按正常水深</source>
        <translation>By normal depth</translation>
    </message>
    <message>
        <source>按流量：给定流量范围求正常水深与临界水深；按正常水深：给定水深范围求流量</source>
        <translation>By discharge: normal and critical depths over a range of discharges; by normal depth: the discharge over a range of depths</translation>
    </message>
    <message>
        <source>范围的起点</source>
        <translation>The first value of the range</translation>
    </message>
    <message>
        <source>范围的终点（可小于起点）</source>
        <translation>The last value of the range (may be less than the first)</translation>
    </message>
    <message>
        <source>等分步数，表格共 步数+1 行（0 到 10000）</source>
        <translation>Equal steps; the table has steps + 1 rows (0 to 10000)</translation>
    </message>
    <message>
        <source>断面来源(&amp;S)</source>
        <translation>&amp;Section source</translation>
    </message>
    <message>
        <source>表格(&amp;B)</source>
        <translation>Ta&amp;ble</translation>
    </message>
    <message>
        <source>步数(&amp;N)</source>
        <translation>&amp;Steps</translation>
    </message>
    <message>
        <source>计算进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止计算；表格保留上次算完的结果</source>
        <translation>Stop the computation; the table keeps the last one finished</translation>
    </message>
    <message>
        <source>流量曲线表：每行一个流量（或正常水深）</source>
        <translation>Rating table: one row per discharge (or normal depth)</translation>
    </message>
    <message>
        <source>水深–流量 (h–Q)</source>
        <translation>Depth–discharge (h–Q)</translation>
    </message>
    <message>
        <source>流速–流量 (V–Q)</source>
        <translation>Velocity–discharge (V–Q)</translation>
    </message>
    <message>
        <source>弗劳德数–流量 (Fr–Q)</source>
        <translation>Froude number–discharge (Fr–Q)</translation>
    </message>
    <message>
        <source>显示的曲线；计算书中三条都有</source>
        <translation>The curve shown; the report has all three</translation>
    </message>
    <message>
        <source>已停止计算；表格为上次算完的结果</source>
        <translation>Stopped; the table is the last one finished</translation>
    </message>
    <message>
        <source>正常水深</source>
        <translation>the normal depth</translation>
    </message>
    <message>
        <source>流量</source>
        <translation>Discharge</translation>
    </message>
    <message>
        <source>%1 起</source>
        <translation>%1 from</translation>
    </message>
    <message>
        <source>%1 止</source>
        <translation>%1 to</translation>
    </message>
    <message>
        <source>输入有误：请改正标红的输入框；结果仍为上次的计算结果</source>
        <translation>Input error: correct the boxes marked red; the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>已计算 %1 行</source>
        <translation>Computed %1 rows</translation>
    </message>
    <message>
        <source>流量 Q (%1)</source>
        <translation>Discharge Q (%1)</translation>
    </message>
    <message>
        <source>正常水深 h0 (%1)</source>
        <translation>Normal depth h0 (%1)</translation>
    </message>
    <message>
        <source>临界水深 hk (%1)</source>
        <translation>Critical depth hk (%1)</translation>
    </message>
    <message>
        <source>流速 V (%1)</source>
        <translation>Velocity V (%1)</translation>
    </message>
    <message>
        <source>弗劳德数 Fr</source>
        <translation>Froude number Fr</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>断面来源</source>
        <translation>Section source</translation>
    </message>
    <message>
        <source>表格</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>步数</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>在起点与终点之间等分取值，逐行计算。按流量时，每个流量求正常水深 h0（曼宁公式 Q = K(h)·i^(1/2)，K 为流量模数）与临界水深 hk（断面比能最小），流速 V = Q/A(h0)，弗劳德数 Fr 取正常水深处；按正常水深时，流量 Q = K(h0)·i^(1/2)。断面、糙率、底坡及计算方式取自所选页面，与该页的计算相同；某行无解时注明原因，其余各行照常计算。</source>
        <translation>The range is divided into equal steps and each row computed in turn. By discharge, each discharge gives the normal depth h0 (Manning: Q = K(h)·i^(1/2), K the conveyance) and the critical depth hk (least specific energy), the velocity V = Q/A(h0) and the Froude number at the normal depth; by normal depth, the discharge is Q = K(h0)·i^(1/2). Section, roughness, slope and method are those of the chosen page, computed as that page computes them; a row without an answer says why and the others go on.</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>流量曲线各点均按均匀流计算，不计回水影响。</source>
        <translation>Every point of the rating curve is uniform flow, without backwater.</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::ReachPage</name>
    <message>
        <source>已知水位</source>
        <translation>known level</translation>
    </message>
    <message>
        <source>正常水深</source>
        <translation>the normal depth</translation>
    </message>
    <message>
        <source>临界水深</source>
        <translation>critical depth</translation>
    </message>
    <message>
        <source>水位流量关系</source>
        <translation>rating</translation>
    </message>
    <message>
        <source>断面名称，在河段中唯一</source>
        <translation>Name of the section, unique in the reach</translation>
    </message>
    <message>
        <source>断面沿河段的桩号，向下游增大；给出至下一断面的长度时可留空</source>
        <translation>Station of the section along the reach, growing downstream; may be blank where the lengths to the next section are given</translation>
    </message>
    <message>
        <source>左滩至下一断面的长度；三者都空时取桩号之差</source>
        <translation>Left overbank length to the next section; with all three blank, the difference of the stations</translation>
    </message>
    <message>
        <source>主槽至下一断面的长度</source>
        <translation>Main channel length to the next section</translation>
    </message>
    <message>
        <source>右滩至下一断面的长度</source>
        <translation>Right overbank length to the next section</translation>
    </message>
    <message>
        <source>全断面的曼宁糙率；留空则须在每个测点的第三列给出 n</source>
        <translation>Manning's n of the whole section; blank: give n in the third column of every point</translation>
    </message>
    <message>
        <source>左岸滩槽分界的起点距</source>
        <translation>Station of the left bank</translation>
    </message>
    <message>
        <source>右岸滩槽分界的起点距</source>
        <translation>Station of the right bank</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>桩号 x</source>
        <translation>Station x</translation>
    </message>
    <message>
        <source>至下一断面长度 左滩/主槽/右滩</source>
        <translation>Lengths to the next section: left / channel / right</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>滩槽分界 左/右</source>
        <translation>Bank stations left / right</translation>
    </message>
    <message>
        <source>测点：起点距、高程、糙率 n（可空）；可从电子表格复制后按 Ctrl+V 粘贴</source>
        <translation>Points: station, elevation, n (may be blank); copy from a spreadsheet and paste with Ctrl+V</translation>
    </message>
    <message>
        <source>加一行</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <source>起点距 (%1)</source>
        <translation>Station (%1)</translation>
    </message>
    <message>
        <source>高程 (%1)</source>
        <translation>Elevation (%1)</translation>
    </message>
    <message>
        <source>河道</source>
        <translation>River reach</translation>
    </message>
    <message>
        <source>打开河道文件(&amp;O)…</source>
        <translation>&amp;Open reach file…</translation>
    </message>
    <message>
        <source>读入河道文件（JSON，与命令行 velmora-calc reach 所读的文件相同）</source>
        <translation>Read a reach file (JSON, the file velmora-calc reach reads)</translation>
    </message>
    <message>
        <source>国际单位 (SI)</source>
        <translation>SI units</translation>
    </message>
    <message>
        <source>英制单位 (US)</source>
        <translation>US customary units</translation>
    </message>
    <message>
        <source>单位制：米、立方米每秒，或英尺、立方英尺每秒</source>
        <translation>Units: metres and m³/s, or feet and ft³/s</translation>
    </message>
    <message>
        <source>缓流</source>
        <translation>subcritical</translation>
    </message>
    <message>
        <source>急流</source>
        <translation>supercritical</translation>
    </message>
    <message>
        <source>混合流</source>
        <translation>mixed</translation>
    </message>
    <message>
        <source>缓流由下游边界向上游推算；急流由上游边界向下游推算；混合流两者都算，并判断水跃</source>
        <translation>Subcritical: computed upstream from the downstream boundary; supercritical: downstream from the upstream one; mixed: both, with the jumps between</translation>
    </message>
    <message>
        <source>重力加速度；留空取单位制的默认值</source>
        <translation>Gravity; blank for the unit system's default</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>流态</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>重力加速度 g</source>
        <translation>Gravity g</translation>
    </message>
    <message>
        <source>断面（自上游至下游）</source>
        <translation>Sections (upstream to downstream)</translation>
    </message>
    <message>
        <source>加断面</source>
        <translation>Add section</translation>
    </message>
    <message>
        <source>删断面</source>
        <translation>Delete section</translation>
    </message>
    <message>
        <source>水面线（流量与边界条件）</source>
        <translation>Profiles (discharges and boundaries)</translation>
    </message>
    <message>
        <source>下游边界</source>
        <translation>Downstream boundary</translation>
    </message>
    <message>
        <source>下游值</source>
        <translation>Downstream value</translation>
    </message>
    <message>
        <source>%1 (%2 / 能坡)</source>
        <translation>%1 (%2 / energy slope)</translation>
    </message>
    <message>
        <source>流量 Q (%1)</source>
        <translation>Discharge Q (%1)</translation>
    </message>
    <message>
        <source>打开河道文件，或在左边加断面并填写水面线的流量与边界，然后按“计算”：这里画出河段的水面线纵剖面，下面是各断面的图与成果表。</source>
        <translation>Open a reach file, or add sections on the left and give each profile its discharge and boundaries, then press Compute: the reach's water-surface profile is drawn here, each section and the table of results below.</translation>
    </message>
    <message>
        <source>上游边界</source>
        <translation>Upstream boundary</translation>
    </message>
    <message>
        <source>上游值</source>
        <translation>Upstream value</translation>
    </message>
    <message>
        <source>边界值：已知水位填水位；正常水深填能坡；临界水深不填；水位流量关系填“流量 水位; 流量 水位; …”</source>
        <translation>Boundary value: the level for a known level; the energy slope for normal depth; nothing for critical depth; "Q level; Q level; ..." for a rating</translation>
    </message>
    <message>
        <source>加水面线</source>
        <translation>Add profile</translation>
    </message>
    <message>
        <source>删水面线</source>
        <translation>Delete profile</translation>
    </message>
    <message>
        <source>计算(&amp;R)</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>输入已改动：下面是上次计算的结果，请重新计算</source>
        <translation>The inputs have changed: below are the last results; run again</translation>
    </message>
    <message>
        <source>选择要查看的断面</source>
        <translation>Choose the section to view</translation>
    </message>
    <message>
        <source>选择表中列出的水面线</source>
        <translation>Choose the profile the table lists</translation>
    </message>
    <message>
        <source>断面</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>水面线</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>打开河道文件</source>
        <translation>Open reach file</translation>
    </message>
    <message>
        <source>河道文件 (*.json);;所有文件 (*)</source>
        <translation>Reach files (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>第 %1 个断面</source>
        <translation>section number %1</translation>
    </message>
    <message>
        <source>断面 %1</source>
        <translation>section %1</translation>
    </message>
    <message>
        <source>%1的桩号 x</source>
        <translation>the station x of %1</translation>
    </message>
    <message>
        <source>左滩长度</source>
        <translation> left overbank length</translation>
    </message>
    <message>
        <source>主槽长度</source>
        <translation> channel length</translation>
    </message>
    <message>
        <source>右滩长度</source>
        <translation> right overbank length</translation>
    </message>
    <message>
        <source>%1的糙率 n</source>
        <translation>n of %1</translation>
    </message>
    <message>
        <source>%1的左岸分界</source>
        <translation>the left bank of %1</translation>
    </message>
    <message>
        <source>%1的右岸分界</source>
        <translation>the right bank of %1</translation>
    </message>
    <message>
        <source>%1测点表第 %2 行</source>
        <translation>row %2 of the points of %1</translation>
    </message>
    <message>
        <source>水面线第 %1 行</source>
        <translation>profile row %1</translation>
    </message>
    <message>
        <source>的流量</source>
        <translation>, its discharge,</translation>
    </message>
    <message>
        <source>的下游边界值</source>
        <translation>, its downstream value,</translation>
    </message>
    <message>
        <source>的上游边界值</source>
        <translation>, its upstream value,</translation>
    </message>
    <message>
        <source>正在计算…</source>
        <translation>Computing…</translation>
    </message>
    <message>
        <source>已取消：结果仍为上次的计算结果</source>
        <translation>Cancelled: the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>河底</source>
        <translation>Bed</translation>
    </message>
    <message>
        <source>桩号 x (%1)</source>
        <translation>Station x (%1)</translation>
    </message>
    <message>
        <source>水位 (%1)</source>
        <translation>Level (%1)</translation>
    </message>
    <message>
        <source>水深 (%1)</source>
        <translation>Depth (%1)</translation>
    </message>
    <message>
        <source>临界水位 (%1)</source>
        <translation>Critical level (%1)</translation>
    </message>
    <message>
        <source>能量水位 (%1)</source>
        <translation>Energy level (%1)</translation>
    </message>
    <message>
        <source>断面比能 E (%1)</source>
        <translation>Specific energy E (%1)</translation>
    </message>
    <message>
        <source>流速 V (%1)</source>
        <translation>Velocity V (%1)</translation>
    </message>
    <message>
        <source>弗劳德数 Fr</source>
        <translation>Froude number Fr</translation>
    </message>
    <message>
        <source>摩阻坡度 Sf</source>
        <translation>Friction slope Sf</translation>
    </message>
    <message>
        <source>临界流</source>
        <translation>critical</translation>
    </message>
    <message>
        <source>已读入河道文件 %1</source>
        <translation>Read the reach file %1</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>单位制默认值</source>
        <translation>the unit system's default</translation>
    </message>
    <message>
        <source>断面数</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>至下一断面长度 左滩/主槽/右滩 (%1)</source>
        <translation>Lengths to next: left / channel / right (%1)</translation>
    </message>
    <message>
        <source>滩槽分界 (%1)</source>
        <translation>Banks (%1)</translation>
    </message>
    <message>
        <source>测点数</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>水面线 %1，流量 %2</source>
        <translation>Profile %1, discharge %2</translation>
    </message>
    <message>
        <source>流速 V (%1/s)</source>
        <translation>Velocity V (%1/s)</translation>
    </message>
    <message>
        <source>河段水面线纵剖面</source>
        <translation>Water levels along the reach</translation>
    </message>
    <message>
        <source>断面 %1 及各水面线的水位</source>
        <translation>Section %1 with the levels of the profiles</translation>
    </message>
    <message>
        <source>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 10 章标准步长法</source>
        <translation>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: chapter 10, the standard step method</translation>
    </message>
    <message>
        <source>武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：天然河道水面曲线计算</source>
        <translation>Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water &amp; Power Press, 2006: water-surface profiles of natural rivers</translation>
    </message>
    <message>
        <source>河道水流为恒定渐变流，各断面之间按能量方程逐段推算，局部损失以收缩、扩散系数计入。</source>
        <translation>The flow in the reach is steady and gradually varied, computed from section to section by the energy equation, the local losses by contraction and expansion coefficients.</translation>
    </message>
    <message>
        <source>断面的流量按左滩、主槽、右滩的流量模数分配，各部分的糙率沿湿周不变。</source>
        <translation>A section's discharge is shared among the left overbank, the channel and the right overbank by their conveyances, each with one roughness around its wetted perimeter.</translation>
    </message>
    <message>
        <source>英制</source>
        <translation>US customary</translation>
    </message>
    <message>
        <source>国际单位制</source>
        <translation>SI</translation>
    </message>
    <message>
        <source>（按桩号差）</source>
        <translation> (difference of stations)</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>按测点</source>
        <translation>by point</translation>
    </message>
    <message>
        <source>河道断面</source>
        <translation>Sections of the reach</translation>
    </message>
    <message>
        <source>测点（起点距, 高程[, 糙率]）(%1)</source>
        <translation>Points (station, elevation[, n]) (%1)</translation>
    </message>
    <message>
        <source>断面测点</source>
        <translation>Survey points of the sections</translation>
    </message>
    <message>
        <source>水面线的流量与边界条件</source>
        <translation>Discharges and boundaries of the profiles</translation>
    </message>
    <message>
        <source>各断面水位按标准步长法逐段求解相邻断面间的能量方程：</source>
        <translation>The level at each section solves the energy equation between neighbouring sections by the standard step method:</translation>
    </message>
    <message>
        <source>其中 L 为按左滩、主槽、右滩流量加权的段长，Sf 为两端摩阻坡度的平均（默认取 (Q/K)²，K 为两端流量模数的平均），C 为收缩或扩散损失系数。断面的流量按左滩、主槽、右滩的流量模数分配。缓流由下游边界向上游推算，急流由上游边界向下游推算；混合流两者都算，每个断面取比力 Q²/(gA) + A·ȳ 较大者，比力相等处为水跃。</source>
        <translation>L being the length weighted by the discharges of the left overbank, the channel and the right overbank, Sf the friction slope averaged over the two ends (by default (Q/K)² with the mean conveyance K), and C the contraction or expansion coefficient. The discharge divides between the overbanks and the channel by their conveyance. Subcritical flow is computed upstream from the downstream boundary, supercritical flow downstream from the upstream one; mixed flow computes both and keeps at each section the level of larger specific force Q²/(gA) + A·ȳ, with a jump where they are equal.</translation>
    </message>
    <message>
        <source>水面线计算</source>
        <translation>the profiles computed</translation>
    </message>
    <message>
        <source>河道水面线 %1</source>
        <translation>Reach profile %1</translation>
    </message>
    <message>
        <source>水面线 %1 各断面水力要素</source>
        <translation>Profile %1 at each section</translation>
    </message>
    <message>
        <source>河道 %1</source>
        <translation>Reach %1</translation>
    </message>
    <message>
        <source>最上游断面水位</source>
        <translation>Level at the upstream section</translation>
    </message>
    <message>
        <source>最大流速（断面 %1）</source>
        <translation>Highest velocity (section %1)</translation>
    </message>
    <message>
        <source>河道水面线 %1 的最小超高（断面 %2，岸顶 %3 %4）为 %5 %4</source>
        <translation>Least freeboard of reach profile %1 (section %2, bank top %3 %4): %5 %4</translation>
    </message>
    <message>
        <source>超高 ≥ %1 %2</source>
        <translation>freeboard ≥ %1 %2</translation>
    </message>
    <message>
        <source>河道水面线 %1 的最大流速（断面 %2）为 %3 %4</source>
        <translation>Highest velocity of reach profile %1 (section %2): %3 %4</translation>
    </message>
    <message>
        <source>不冲流速 ≤ %1 %2</source>
        <translation>velocity against scour ≤ %1 %2</translation>
    </message>
    <message>
        <source>河道水面线 %1 的最小流速（断面 %2）为 %3 %4</source>
        <translation>Lowest velocity of reach profile %1 (section %2): %3 %4</translation>
    </message>
    <message>
        <source>不淤流速 ≥ %1 %2</source>
        <translation>velocity against silting ≥ %1 %2</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::StructureInputs</name>
    <message>
        <source>堰</source>
        <translation>Weir</translation>
    </message>
    <message>
        <source>闸门</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>孔口</source>
        <translation>Orifice</translation>
    </message>
    <message>
        <source>涵洞</source>
        <translation>Culvert</translation>
    </message>
    <message>
        <source>建筑物的种类</source>
        <translation>The kind of structure</translation>
    </message>
    <message>
        <source>堰型</source>
        <translation>Crest</translation>
    </message>
    <message>
        <source>薄壁堰</source>
        <translation>Sharp-crested</translation>
    </message>
    <message>
        <source>宽顶堰</source>
        <translation>Broad-crested</translation>
    </message>
    <message>
        <source>实用堰 (WES)</source>
        <translation>Practical (WES ogee)</translation>
    </message>
    <message>
        <source>三角形薄壁堰</source>
        <translation>V-notch</translation>
    </message>
    <message>
        <source>薄壁堰（矩形）、宽顶堰、实用堰（WES 剖面）或三角形薄壁堰</source>
        <translation>Sharp-crested (rectangular), broad-crested, practical (WES ogee) or V-notch weir</translation>
    </message>
    <message>
        <source>进口边缘</source>
        <translation>Entrance</translation>
    </message>
    <message>
        <source>直角</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>圆角</source>
        <translation>Rounded</translation>
    </message>
    <message>
        <source>宽顶堰上游堰顶边缘的形状</source>
        <translation>The upstream edge of a broad crest</translation>
    </message>
    <message>
        <source>闸门形式</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>平板闸门</source>
        <translation>Sluice gate</translation>
    </message>
    <message>
        <source>弧形闸门</source>
        <translation>Radial gate</translation>
    </message>
    <message>
        <source>平板闸门（直立门叶）或弧形闸门</source>
        <translation>Sluice gate (vertical leaf) or radial gate</translation>
    </message>
    <message>
        <source>闸墩墩头</source>
        <translation>Pier nose</translation>
    </message>
    <message>
        <source>无闸墩</source>
        <translation>No piers</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>半圆形</source>
        <translation>Semicircular</translation>
    </message>
    <message>
        <source>尖角形</source>
        <translation>Pointed</translation>
    </message>
    <message>
        <source>多孔时中间闸墩的墩头形状，用于侧收缩系数 ε</source>
        <translation>Nose of the piers between bays, for the side-contraction coefficient ε</translation>
    </message>
    <message>
        <source>边墩</source>
        <translation>Abutments</translation>
    </message>
    <message>
        <source>未给定</source>
        <translation>Not given</translation>
    </message>
    <message>
        <source>圆弧形或 45° 八字墙</source>
        <translation>Rounded or 45° wing walls</translation>
    </message>
    <message>
        <source>流线型</source>
        <translation>Streamlined</translation>
    </message>
    <message>
        <source>边墩的形状，用于侧收缩系数 ε</source>
        <translation>Shape of the abutments, for the side-contraction coefficient ε</translation>
    </message>
    <message>
        <source>洞身断面</source>
        <translation>Barrel</translation>
    </message>
    <message>
        <source>圆管</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>箱涵</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>圆形管涵或矩形箱涵</source>
        <translation>Circular pipe or box barrel</translation>
    </message>
    <message>
        <source>洞身材料</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>混凝土</source>
        <translation>Concrete</translation>
    </message>
    <message>
        <source>波纹钢管</source>
        <translation>Corrugated metal</translation>
    </message>
    <message>
        <source>混凝土或波纹钢（决定默认糙率与进口形式）</source>
        <translation>Concrete or corrugated metal (sets the default n and the inlets offered)</translation>
    </message>
    <message>
        <source>进口形式</source>
        <translation>Inlet</translation>
    </message>
    <message>
        <source>涵洞进口的形式，决定进口控制公式的常数与进口损失系数 ke</source>
        <translation>The culvert's inlet: the constants of the inlet-control equations and the entrance loss ke</translation>
    </message>
    <message>
        <source>按公式</source>
        <translation>by the formula</translation>
    </message>
    <message>
        <source>单孔净宽 b</source>
        <translation>Clear width b of one bay</translation>
    </message>
    <message>
        <source>孔数 n（整数，默认 1）</source>
        <translation>Number of bays n (whole, default 1)</translation>
    </message>
    <message>
        <source>堰顶高出上游渠底的高度 P</source>
        <translation>Height P of the crest above the approach bed</translation>
    </message>
    <message>
        <source>堰顶高出下游渠底的高度 P2，默认等于 P</source>
        <translation>Height P2 of the crest above the bed below (default P)</translation>
    </message>
    <message>
        <source>上游引渠宽度 B0，默认 n b</source>
        <translation>Width B0 of the approach channel (default n b)</translation>
    </message>
    <message>
        <source>实用堰的设计水头 Hd（流量系数按 WES 曲线）；不填时须给定 m</source>
        <translation>Design head Hd of a practical crest (m from the WES curve); without it give m</translation>
    </message>
    <message>
        <source>三角堰顶角 θ，度（默认 90）</source>
        <translation>Notch angle θ, degrees (default 90)</translation>
    </message>
    <message>
        <source>闸门开度 e</source>
        <translation>Gate opening e</translation>
    </message>
    <message>
        <source>弧形闸门底缘切线与闸底的夹角 θ，度；也可由半径与支铰高度求得</source>
        <translation>Angle θ of the radial leaf's tangent at the lip to the sill, degrees; or from the radius and pivot height</translation>
    </message>
    <message>
        <source>弧形闸门半径 R（与支铰高度一起求底缘角）</source>
        <translation>Radius R of the radial gate (with the pivot height, for the lip angle)</translation>
    </message>
    <message>
        <source>弧形闸门支铰高出闸底的高度</source>
        <translation>Height of the radial gate's pivot above the sill</translation>
    </message>
    <message>
        <source>孔口面积 A</source>
        <translation>Orifice area A</translation>
    </message>
    <message>
        <source>圆形孔口直径 d 或圆管涵管径 D</source>
        <translation>Diameter d of a circular orifice or D of a pipe culvert</translation>
    </message>
    <message>
        <source>箱涵净宽 B</source>
        <translation>Box span B</translation>
    </message>
    <message>
        <source>箱涵净高 D</source>
        <translation>Box rise D</translation>
    </message>
    <message>
        <source>相同涵管的孔数（默认 1）</source>
        <translation>Number of identical barrels (default 1)</translation>
    </message>
    <message>
        <source>涵洞长度 L</source>
        <translation>Barrel length L</translation>
    </message>
    <message>
        <source>涵底坡度 S（每单位长度的落差；逆坡为负，默认 0）</source>
        <translation>Barrel slope S (fall per length; negative for an adverse barrel; default 0)</translation>
    </message>
    <message>
        <source>洞身曼宁糙率 n（默认混凝土 0.012、波纹钢 0.024）</source>
        <translation>Manning's n of the barrel (default 0.012 concrete, 0.024 corrugated metal)</translation>
    </message>
    <message>
        <source>进口损失系数 ke，代替进口形式的取值</source>
        <translation>Entrance loss coefficient ke, in place of the inlet's</translation>
    </message>
    <message>
        <source>出口下游渠道的流速 Vd：出口损失 (V² − Vd²)/2g（默认 0）</source>
        <translation>Velocity Vd in the channel below the outlet: exit loss (V² − Vd²)/2g (default 0)</translation>
    </message>
    <message>
        <source>流量系数 m，代替公式的取值</source>
        <translation>Discharge coefficient m, in place of the formula's</translation>
    </message>
    <message>
        <source>侧收缩系数 ε，代替公式的取值</source>
        <translation>Side-contraction coefficient ε, in place of the formula's</translation>
    </message>
    <message>
        <source>淹没系数 σ，代替淹没判别与查表</source>
        <translation>Submergence coefficient σ, in place of the criteria and table</translation>
    </message>
    <message>
        <source>流量系数，代替公式的取值</source>
        <translation>Discharge coefficient, in place of the formula's</translation>
    </message>
    <message>
        <source>垂向收缩系数 ε'，代替查表</source>
        <translation>Vertical contraction coefficient Cc, in place of the table</translation>
    </message>
    <message>
        <source>行近流速水头的动能修正系数 α（默认 1；0 表示不计行近流速）</source>
        <translation>Kinetic-energy coefficient α of the approach velocity head (default 1; 0 neglects it)</translation>
    </message>
    <message>
        <source>重力加速度 g</source>
        <translation>Gravity g</translation>
    </message>
    <message>
        <source>堰宽 b（单孔）</source>
        <translation>Weir width b (one bay)</translation>
    </message>
    <message>
        <source>闸孔净宽 b（单孔）</source>
        <translation>Clear width b (one bay)</translation>
    </message>
    <message>
        <source>孔数 n</source>
        <translation>Bays n</translation>
    </message>
    <message>
        <source>上游堰高 P</source>
        <translation>Weir height P</translation>
    </message>
    <message>
        <source>下游堰高 P2</source>
        <translation>Downstream height P2</translation>
    </message>
    <message>
        <source>上游引渠宽 B0</source>
        <translation>Approach width B0</translation>
    </message>
    <message>
        <source>设计水头 Hd</source>
        <translation>Design head Hd</translation>
    </message>
    <message>
        <source>三角堰顶角 θ</source>
        <translation>Notch angle θ</translation>
    </message>
    <message>
        <source>底缘角 θ</source>
        <translation>Lip angle θ</translation>
    </message>
    <message>
        <source>弧门半径 R</source>
        <translation>Radius R</translation>
    </message>
    <message>
        <source>支铰高度</source>
        <translation>Pivot height</translation>
    </message>
    <message>
        <source>管径 D</source>
        <translation>Diameter D</translation>
    </message>
    <message>
        <source>孔口直径 d</source>
        <translation>Diameter d</translation>
    </message>
    <message>
        <source>孔数 N</source>
        <translation>Barrels N</translation>
    </message>
    <message>
        <source>涵长 L</source>
        <translation>Length L</translation>
    </message>
    <message>
        <source>涵底坡度 S</source>
        <translation>Slope S</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>进口损失系数 ke</source>
        <translation>Entrance loss ke</translation>
    </message>
    <message>
        <source>下游流速 Vd</source>
        <translation>Downstream velocity Vd</translation>
    </message>
    <message>
        <source>流量系数 m</source>
        <translation>Discharge coefficient m</translation>
    </message>
    <message>
        <source>侧收缩系数 ε</source>
        <translation>Side contraction ε</translation>
    </message>
    <message>
        <source>淹没系数 σ</source>
        <translation>Submergence σ</translation>
    </message>
    <message>
        <source>流量系数 Cd</source>
        <translation>Discharge coefficient Cd</translation>
    </message>
    <message>
        <source>流量系数 μ</source>
        <translation>Discharge coefficient μ</translation>
    </message>
    <message>
        <source>垂向收缩系数 ε'</source>
        <translation>Contraction Cc</translation>
    </message>
    <message>
        <source>动能修正系数 α</source>
        <translation>Kinetic-energy coefficient α</translation>
    </message>
    <message>
        <source>建筑物类型</source>
        <translation>Structure</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::StructuresPage</name>
    <message>
        <source>建筑物</source>
        <translation>Structures</translation>
    </message>
    <message>
        <source>堰顶水头 H</source>
        <translation>Head over the crest H</translation>
    </message>
    <message>
        <source>闸前水深 H</source>
        <translation>Upstream depth H</translation>
    </message>
    <message>
        <source>孔口中心以上水头 H</source>
        <translation>Head over the centre H</translation>
    </message>
    <message>
        <source>上游水头 HW</source>
        <translation>Headwater HW</translation>
    </message>
    <message>
        <source>流量 Q</source>
        <translation>Discharge Q</translation>
    </message>
    <message>
        <source>下游水深 TW</source>
        <translation>Tailwater TW</translation>
    </message>
    <message>
        <source>下游水深 hs</source>
        <translation>Tailwater hs</translation>
    </message>
    <message>
        <source>表中流量 自</source>
        <translation>Table: discharge from</translation>
    </message>
    <message>
        <source>表中水头 自</source>
        <translation>Table: head from</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>分段数</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>水头与流量</source>
        <translation>Head and discharge</translation>
    </message>
    <message>
        <source>由水头求流量</source>
        <translation>Discharge from the head</translation>
    </message>
    <message>
        <source>由流量求水头</source>
        <translation>Head from the discharge</translation>
    </message>
    <message>
        <source>给定上游水头求过流量，或给定流量求所需的上游水头</source>
        <translation>The discharge at a given head, or the head a given discharge needs</translation>
    </message>
    <message>
        <source>求解</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>国际单位 (SI)</source>
        <translation>SI units</translation>
    </message>
    <message>
        <source>英制单位 (US)</source>
        <translation>US customary units</translation>
    </message>
    <message>
        <source>单位制：米、立方米每秒，或英尺、立方英尺每秒</source>
        <translation>Units: metres and m³/s, or feet and ft³/s</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>上游水头：堰自堰顶、闸自闸底、孔口自孔口中心、涵洞自进口底起算</source>
        <translation>Upstream head: over a weir's crest, a gate's sill, an orifice's centre, a culvert's inlet invert</translation>
    </message>
    <message>
        <source>过堰（闸、孔、涵）流量</source>
        <translation>Discharge through the structure</translation>
    </message>
    <message>
        <source>下游水深：堰、闸、孔口自堰顶、闸底或孔口中心起算（低于其时为负），涵洞自出口底起算；留空为自由出流</source>
        <translation>Tailwater: over the crest, sill or orifice centre (negative below it), for a culvert over the outlet invert; blank: a free outfall</translation>
    </message>
    <message>
        <source>性能表的起点：堰、闸、孔口为水头，涵洞为流量；留空时取所求工况的 0.1 倍</source>
        <translation>First value of the performance table: a head, a discharge for a culvert; blank: 0.1 times the case's</translation>
    </message>
    <message>
        <source>性能表的终点；留空时取所求工况的 1.5 倍</source>
        <translation>Last value of the performance table; blank: 1.5 times the case's</translation>
    </message>
    <message>
        <source>性能表自起点至终点等分的段数（表有段数 + 1 行），默认 20</source>
        <translation>Equal steps from first to last (the table has steps + 1 rows), default 20</translation>
    </message>
    <message>
        <source>允许外推(&amp;E)</source>
        <translation>Allow &amp;extrapolation</translation>
    </message>
    <message>
        <source>水头或比值超出公式系数的适用范围时仍然计算，结果标明为外推值</source>
        <translation>Compute a head or ratio outside the range of the formula's coefficients anyway; the result is marked as extrapolated</translation>
    </message>
    <message>
        <source>流态</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>公式所取的全部系数与中间量，按其应用的先后</source>
        <translation>Every coefficient and intermediate quantity the law took, in the order it applied them</translation>
    </message>
    <message>
        <source>性能表：水头–流量关系（涵洞为各流量的进口、出口控制水头）</source>
        <translation>Performance: head against discharge (for a culvert the inlet- and outlet-control headwaters)</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>computed</translation>
    </message>
    <message>
        <source>输入有误：请改正标红的输入框；结果仍为上次的计算结果</source>
        <translation>Input error: correct the boxes marked red; the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>流量 Q (%1)</source>
        <translation type="unfinished">Discharge Q (%1)</translation>
    </message>
    <message>
        <source>进口控制水头 HWi (%1)</source>
        <translation>Inlet control HWi (%1)</translation>
    </message>
    <message>
        <source>出口控制水头 HWo (%1)</source>
        <translation>Outlet control HWo (%1)</translation>
    </message>
    <message>
        <source>上游水头 HW (%1)</source>
        <translation>Headwater HW (%1)</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>说明</source>
        <translation type="unfinished">Note</translation>
    </message>
    <message>
        <source>水头 H (%1)</source>
        <translation>Head H (%1)</translation>
    </message>
    <message>
        <source>涵洞性能曲线</source>
        <translation>Culvert performance</translation>
    </message>
    <message>
        <source>水头–流量关系</source>
        <translation>Head and discharge</translation>
    </message>
    <message>
        <source>系数</source>
        <translation>Coefficient</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>允许外推</source>
        <translation>Extrapolation allowed</translation>
    </message>
    <message>
        <source>是</source>
        <translation type="unfinished">yes</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>三角形薄壁堰的流量按 Q = C tan(θ/2) H^{5/2} 计算，H 为自堰口顶点起算的水头：汤姆逊公式 C = 1.4（单位米）；90° 堰口在 H 大于 0.25 m 时用金氏公式 Q = 1.343 H^{2.47}；给定流量系数 Cd 时 Q = (8/15) Cd √(2g) tan(θ/2) H^{5/2}。</source>
        <translation>A V-notch passes Q = C tan(θ/2) H^{5/2}, H over the notch's vertex: Thomson's C = 1.4 (metres); a 90° notch above H = 0.25 m by King's Q = 1.343 H^{2.47}; with a given Cd, Q = (8/15) Cd √(2g) tan(θ/2) H^{5/2}.</translation>
    </message>
    <message>
        <source>堰流流量按 Q = σ ε m n b √(2g) H0^{3/2} 计算，其中 H0 = H + α v0²/(2g) 为计入行近流速水头的总水头，v0 = Q / (B0 (P + H)) 为行近流速；m 为流量系数（薄壁堰按雷伯克或巴赞公式，宽顶堰按进口形式与 P/H，实用堰按 WES 曲线与 H0/Hd），ε 为侧收缩系数（由闸墩系数 ζ0、边墩系数 ζk 求得），σ 为淹没系数（下游水位超过堰顶且满足淹没条件时查表，否则为 1）。给定的系数代替公式的取值。</source>
        <translation>A weir passes Q = σ ε m n b √(2g) H0^{3/2}, with the total head H0 = H + α v0²/(2g) and the approach velocity v0 = Q / (B0 (P + H)); m is the discharge coefficient (sharp crest: Rehbock or Bazin; broad crest: from the entrance and P/H; practical crest: the WES curve and H0/Hd), ε the side-contraction coefficient (from the pier and abutment coefficients ζ0, ζk), σ the submergence coefficient (from the table where the tailwater stands above the crest and drowns it, else 1). A coefficient given replaces the formula's.</translation>
    </message>
    <message>
        <source>平底闸孔出流按 Q = σs μ n b e √(2g H0) 计算（e/H ≤ 0.65）：平板闸门 μ = 0.60 − 0.176 e/H，弧形闸门 μ = (0.97 − 0.81 θ/180) − (0.56 − 0.81 θ/180) e/H，θ 为底缘角；垂向收缩系数 ε' 查茹科夫斯基表，收缩断面水深 hc = ε' e。下游水深大于 hc 的共轭水深 hc'' 时为淹没出流，按动量方程求淹没系数。e/H &gt; 0.65 时闸门脱离水面，按宽顶堰流计算。</source>
        <translation>Flow under a gate on a flat bed is Q = σs μ n b e √(2g H0) (e/H ≤ 0.65): sluice gate μ = 0.60 − 0.176 e/H, radial gate μ = (0.97 − 0.81 θ/180) − (0.56 − 0.81 θ/180) e/H with θ the lip angle; the contraction coefficient Cc from Zhukovsky's table, the contracted depth hc = Cc e. A tailwater above the sequent depth hc'' drowns the jet, the submergence found by momentum. Above e/H = 0.65 the leaf is clear of the water and the flow is a broad-crested weir's.</translation>
    </message>
    <message>
        <source>孔口自由出流 Q = μ A √(2g H0)，下游水位淹没孔口顶时为淹没出流 Q = μ A √(2g z)，z 为上下游水位差；水头自孔口中心起算，μ 未给定时取薄壁孔口的 0.62。H/d ≥ 10 为小孔口。</source>
        <translation>A free orifice passes Q = μ A √(2g H0), a submerged one (the tailwater over its top) Q = μ A √(2g z) with z the difference of the levels; heads over the orifice's centre, μ = 0.62 (thin plate) unless given. Small where H/d ≥ 10.</translation>
    </message>
    <message>
        <source>涵洞的上游水头取进口控制水头 HWi 与出口控制水头 HWo 的较大者，较大者即控制。进口控制按 FHWA HDS-5 的进口控制公式（非淹没、过渡、淹没三段，常数按进口形式）；出口控制按能量方程 HW = H + ho − L S，H = (1 + ke + 2g n² L / (k² R^{4/3})) V²/(2g)（k 国际单位为 1、英制为 1.486），ho = max(TW, (dc + D)/2)；HW 低于 0.75 D 时洞身部分充满，按洞内回水计算。</source>
        <translation>The culvert's headwater is the larger of the inlet-control headwater HWi and the outlet-control headwater HWo, the larger one governing. Inlet control by the FHWA HDS-5 inlet-control equations (unsubmerged, transition, submerged; constants by inlet); outlet control by the energy balance HW = H + ho − L S, H = (1 + ke + 2g n² L / (k² R^{4/3})) V²/(2g) (k = 1 in SI, 1.486 in US units), ho = max(TW, (dc + D)/2); below 0.75 D the barrel runs partly full and the headwater comes from a backwater computation through it.</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>涵洞性能表</source>
        <translation>Culvert performance table</translation>
    </message>
    <message>
        <source>涵洞性能曲线：进口控制、出口控制与上游水头</source>
        <translation>Culvert performance: inlet control, outlet control and the headwater</translation>
    </message>
    <message>
        <source>水头–流量关系曲线</source>
        <translation>Head against discharge</translation>
    </message>
    <message>
        <source>建筑物过流为恒定流，上下游水位在计算时段内不变。</source>
        <translation>The flow through the structure is steady, the levels above and below it constant while it is computed.</translation>
    </message>
    <message>
        <source>SL 253—2018《溢洪道设计规范》：WES 实用堰的流量系数与淹没系数</source>
        <translation>SL 253-2018, Design code for spillways: discharge and submergence coefficients of the WES crest</translation>
    </message>
    <message>
        <source>SL 265—2016《水闸设计规范》：堰流与闸孔出流的侧收缩与淹没</source>
        <translation>SL 265-2016, Design code for sluices: side contraction and submergence of weir and gate flow</translation>
    </message>
    <message>
        <source>FHWA. Hydraulic Design of Highway Culverts (HDS-5), 3rd ed., 2012：进口控制与出口控制</source>
        <translation>FHWA. Hydraulic Design of Highway Culverts (HDS-5), 3rd ed., 2012: inlet and outlet control</translation>
    </message>
    <message>
        <source>吴持恭. 水力学（第五版）. 高等教育出版社：堰流、闸孔出流与孔口出流</source>
        <translation>Wu Chigong. Hydraulics, 5th ed. Higher Education Press: weirs, gates and orifices</translation>
    </message>
</context>
<context>
    <name>velmora::workbench::SurveyedPage</name>
    <message>
        <source>天然断面</source>
        <translation>Surveyed section</translation>
    </message>
    <message>
        <source>测点</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>起点距 (%1)</source>
        <translation>Station (%1)</translation>
    </message>
    <message>
        <source>高程 (%1)</source>
        <translation>Elevation (%1)</translation>
    </message>
    <message>
        <source>糙率 n</source>
        <translation>Roughness n</translation>
    </message>
    <message>
        <source>测点自左向右：起点距、高程及该点至下一点的糙率 n。
Ctrl+V 粘贴电子表格中的行（制表符或逗号分隔）；Insert 或 Ctrl+I 插入行；Delete 或 Ctrl+D 删除行</source>
        <translation>Points from left to right: station, elevation and the roughness n from the point to the next.
Ctrl+V pastes rows from a spreadsheet (tab- or comma-separated); Insert or Ctrl+I inserts a row; Delete or Ctrl+D deletes rows</translation>
    </message>
    <message>
        <source>插入行</source>
        <translation>Insert row</translation>
    </message>
    <message>
        <source>在当前行之前插入一行（Insert 或 Ctrl+I）</source>
        <translation>Insert a row before the current one (Insert or Ctrl+I)</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <source>删除选中的行（Delete 或 Ctrl+D）</source>
        <translation>Delete the rows selected (Delete or Ctrl+D)</translation>
    </message>
    <message>
        <source>导入 CSV…</source>
        <translation>Import CSV…</translation>
    </message>
    <message>
        <source>从 CSV 文件读入测点（表头 station,elevation[,n]）</source>
        <translation>Read the points from a CSV file (header station,elevation[,n])</translation>
    </message>
    <message>
        <source>导入测点</source>
        <translation>Import points</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv);;所有文件 (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>把测点写入 CSV 文件</source>
        <translation>Write the points to a CSV file</translation>
    </message>
    <message>
        <source>导出测点</source>
        <translation>Export points</translation>
    </message>
    <message>
        <source>测点.csv</source>
        <translation>points.csv</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>水流与断面</source>
        <translation>Flow and section</translation>
    </message>
    <message>
        <source>流量 Q (%1)</source>
        <translation>Discharge Q (%1)</translation>
    </message>
    <message>
        <source>流量</source>
        <translation>Discharge</translation>
    </message>
    <message>
        <source>底坡 i</source>
        <translation>Bed slope i</translation>
    </message>
    <message>
        <source>河床纵坡；空白或不大于零时不求正常水深</source>
        <translation>Bed slope; blank or not above zero: no normal depth</translation>
    </message>
    <message>
        <source>糙率 n（n 列空白处）</source>
        <translation>Roughness n (blank n cells)</translation>
    </message>
    <message>
        <source>测点表中 n 列空白的测点取此糙率</source>
        <translation>The roughness of the points whose n cell is blank</translation>
    </message>
    <message>
        <source>左滩槽分界 (%1)</source>
        <translation>Left bank station (%1)</translation>
    </message>
    <message>
        <source>左岸滩槽分界点的起点距，可空白</source>
        <translation>Station of the left bank; may be blank</translation>
    </message>
    <message>
        <source>可选</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>右滩槽分界 (%1)</source>
        <translation>Right bank station (%1)</translation>
    </message>
    <message>
        <source>右岸滩槽分界点的起点距，可空白</source>
        <translation>Station of the right bank; may be blank</translation>
    </message>
    <message>
        <source>重力加速度 g (%1)</source>
        <translation>Gravity g (%1)</translation>
    </message>
    <message>
        <source>重力加速度；空白取 9.8 m/s²（英制 32.174 ft/s²）</source>
        <translation>Gravity; blank: 9.8 m/s² (US: 32.174 ft/s²)</translation>
    </message>
    <message>
        <source>动能修正系数 α</source>
        <translation>Kinetic-energy coefficient α</translation>
    </message>
    <message>
        <source>全断面的动能修正系数；空白取 1.05</source>
        <translation>The kinetic-energy coefficient of the whole section; blank: 1.05</translation>
    </message>
    <message>
        <source>复式断面的 α 由各分区求得</source>
        <translation>α of a divided section from its parts</translation>
    </message>
    <message>
        <source>断面被滩槽分界点或糙率分为几个分区时，α 由各分区的流量模数求得，否则取上面的 α</source>
        <translation>Where bank stations or changes of n divide the section, α comes from the parts' conveyances; otherwise the α above</translation>
    </message>
    <message>
        <source>国际单位 (SI)</source>
        <translation>SI units</translation>
    </message>
    <message>
        <source>英制单位 (US)</source>
        <translation>US customary units</translation>
    </message>
    <message>
        <source>单位制：米、立方米每秒，或英尺、立方英尺每秒</source>
        <translation>Units: metres and m³/s, or feet and ft³/s</translation>
    </message>
    <message>
        <source>单位(&amp;U)</source>
        <translation>&amp;Units</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>临界水深 hk</source>
        <translation>Critical depth hk</translation>
    </message>
    <message>
        <source>临界底坡 ik</source>
        <translation>Critical slope ik</translation>
    </message>
    <message>
        <source>正常水深 h0</source>
        <translation>Normal depth h0</translation>
    </message>
    <message>
        <source>底坡类型</source>
        <translation>Bed slope</translation>
    </message>
    <message>
        <source>正常水深处流速 V</source>
        <translation>Velocity at h0, V</translation>
    </message>
    <message>
        <source>正常水深处弗劳德数 Fr</source>
        <translation>Froude number at h0, Fr</translation>
    </message>
    <message>
        <source>正常水深处断面比能 E</source>
        <translation>Specific energy at h0, E</translation>
    </message>
    <message>
        <source>正常水深处流态</source>
        <translation>Flow at h0</translation>
    </message>
    <message>
        <source>全部临界水深（断面比能的极小点）与全部正常水深</source>
        <translation>Every critical depth (the minima of the specific energy) and every normal depth</translation>
    </message>
    <message>
        <source>粘贴测点</source>
        <translation>Paste points</translation>
    </message>
    <message>
        <source>已粘贴 %1 个测点</source>
        <translation>Pasted %1 points</translation>
    </message>
    <message>
        <source>已从 %1 读入 %2 个测点</source>
        <translation>Read %2 points from %1</translation>
    </message>
    <message>
        <source>测点已写入 %1</source>
        <translation>Points written to %1</translation>
    </message>
    <message>
        <source>流量 Q</source>
        <translation>Discharge Q</translation>
    </message>
    <message>
        <source>左滩槽分界</source>
        <translation>Left bank station</translation>
    </message>
    <message>
        <source>右滩槽分界</source>
        <translation>Right bank station</translation>
    </message>
    <message>
        <source>重力加速度 g</source>
        <translation>Gravity g</translation>
    </message>
    <message>
        <source>输入有误：请改正标红的输入框；结果仍为上次的计算结果</source>
        <translation>Input error: correct the boxes marked red; the results shown are the last ones computed</translation>
    </message>
    <message>
        <source>给出流量 Q 后求临界水深与正常水深。</source>
        <translation>Give the discharge Q for the critical and normal depths.</translation>
    </message>
    <message>
        <source>已计算</source>
        <translation>Computed</translation>
    </message>
    <message>
        <source>水深</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>水深 (%1)</source>
        <translation>Depth (%1)</translation>
    </message>
    <message>
        <source>水位 (%1)</source>
        <translation>Level (%1)</translation>
    </message>
    <message>
        <source>断面比能 E (%1)</source>
        <translation>Specific energy E (%1)</translation>
    </message>
    <message>
        <source>临界水深 hk（比能最小）</source>
        <translation>Critical depth hk (least energy)</translation>
    </message>
    <message>
        <source>临界水深 hk%1</source>
        <translation>Critical depth hk%1</translation>
    </message>
    <message>
        <source>正常水深 h0%1</source>
        <translation>Normal depth h0%1</translation>
    </message>
    <message>
        <source>断面比能曲线</source>
        <translation>Specific energy curve</translation>
    </message>
    <message>
        <source>断面比能 E</source>
        <translation>Specific energy E</translation>
    </message>
    <message>
        <source>水深 h</source>
        <translation>Depth h</translation>
    </message>
    <message>
        <source>E(h)</source>
        <translation>E(h)</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method of computation</translation>
    </message>
    <message>
        <source>断面由实测点自左向右连成，水面以下全部过水（包括岸后洼地），水位高出两端点时按竖直边墙延伸。断面在糙率变化处和滩槽分界点处以竖线分为若干分区，分界竖线不计入湿周；各分区的流量模数 K = A·R^(2/3)/n（英制为 1.486·A·R^(2/3)/n），全断面 K 为各分区之和。</source>
        <translation>The section joins the surveyed points from left to right; everything below the water level is wet (pools behind a bank included), and above either end point the section goes on as a vertical wall. Vertical lines where n changes and at the bank stations divide it into parts, the lines not wetted; each part has the conveyance K = A·R^(2/3)/n (1.486·A·R^(2/3)/n in US units), and the section's K is their sum.</translation>
    </message>
    <message>
        <source>临界水深是断面比能 E(h) = h + αQ²/(2gA²) 的极小点；复式断面的 α 由各分区求得时随水深变化，E(h) 可有几个极小点，每个都是临界水深，比能最小者作为断面的临界水深 hk，临界底坡 ik = Q²/K(hk)²。正常水深满足 Q = K(h)·i^(1/2)，列出全部的根，取最低者描述水流。</source>
        <translation>A critical depth is a minimum of the specific energy E(h) = h + αQ²/(2gA²); where a divided section takes α from its parts, α varies with depth and E(h) may have several minima, each a critical depth; the one of least energy is the section's critical depth hk, and the critical slope is ik = Q²/K(hk)². A normal depth satisfies Q = K(h)·i^(1/2); every root is listed, and the lowest describes the flow.</translation>
    </message>
    <message>
        <source>输入不完整，没有计算结果。</source>
        <translation>The inputs are incomplete; there are no results.</translation>
    </message>
    <message>
        <source>测点数</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>最低点高程</source>
        <translation>Lowest elevation</translation>
    </message>
    <message>
        <source>分区数</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>流速 V (%1)</source>
        <translation>Velocity V (%1)</translation>
    </message>
    <message>
        <source>弗劳德数 Fr</source>
        <translation>Froude number Fr</translation>
    </message>
    <message>
        <source>流态</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>实测断面，临界水位与正常水位</source>
        <translation>The surveyed section with its critical and normal water levels</translation>
    </message>
    <message>
        <source>断面比能曲线 E(h)，极小点为临界水深</source>
        <translation>Specific energy curve E(h); its minima are the critical depths</translation>
    </message>
    <message>
        <source>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：复式断面的流量模数与动能修正系数</source>
        <translation>Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: conveyance and energy coefficient of compound sections</translation>
    </message>
    <message>
        <source>天然断面按实测测点连成折线，主槽与滩地分别按各自糙率计算流量模数后相加。</source>
        <translation>The natural section is the polyline through its survey points; the channel and the overbanks each have their conveyance by their own roughness, added together.</translation>
    </message>
</context>
</TS>