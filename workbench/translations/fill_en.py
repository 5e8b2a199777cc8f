#!/usr/bin/env python3
# Writes the English words into velmora_workbench_en.ts after lupdate has
# gathered the Chinese sources (ninja velmora_workbench_lupdate); a source
# without an entry here is left unfinished, and so shown in Chinese.
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

EN = {
    'Velmora 工作台：明渠水力计算': 'Velmora Workbench: open-channel hydraulics',
    '不开窗口，把研究的计算书写入 PDF 文件': 'write the study\'s report to a PDF file, without a window',
    '界面语言：zh 或 en': 'language: zh or en',
    '要打开的研究文件 (.velmora)': 'the study file to open (.velmora)',
    '断面计算': 'Channel section',
    '糙率 n': 'Roughness n', '抛物线系数 p': 'Parabola coefficient p',
    '半径 r': 'Radius r', '底宽 b': 'Bottom width b', '底坡 i': 'Bed slope i', '边坡系数 m': 'Side slope m',
    '圆心角 θ0': 'Arc angle θ0', '渠道': 'Channel', '矩形': 'Rectangle', '梯形': 'Trapezoid',
    '三角形': 'Triangle', '抛物线形': 'Parabola', 'U形': 'U section', '圆形': 'Circle',
    '断面形式': 'Section', '断面形式(&S)': '&Section',
    '流量，设计流量': 'Discharge, the design flow', '曼宁糙率系数': "Manning's roughness coefficient",
    '断面参数：底宽、抛物线系数或半径': 'Section parameter: bottom width, parabola coefficient or radius',
    '渠道底坡（纵坡）': 'Bed slope of the channel (longitudinal)',
    '边坡系数 m（水平:竖直）': 'Side-slope coefficient m (horizontal : vertical)',
    'U形断面底部圆弧的圆心角，度': 'Central angle of the bottom arc of the U section, degrees',
    '动能修正系数 α': 'Kinetic-energy coefficient α', '计算方式': 'Computation',
    '经典公式': 'Classic formulas', '精确几何': 'Exact geometry',
    '经典公式：计算器原有的断面公式；精确几何：抛物线弧长与圆周率取精确值':
        "Classic: the calculator's own section formulas; exact: the parabola's true arc length and exact pi",
    '国际单位 (SI)': 'SI units', '英制单位 (US)': 'US customary units',
    '单位制：米、立方米每秒，或英尺、立方英尺每秒': 'Units: metres and m³/s, or feet and ft³/s',
    '经典迭代': 'Classic iterations', '收敛求解': 'Converged',
    '经典迭代：计算器的迭代步骤；收敛求解：把水深求到方程的根':
        "Classic: the calculator's iterations; converged: depths solved to the roots of their equations",
    '几何(&G)': '&Geometry', '单位(&U)': '&Units', '方法(&M)': '&Method',
    '由正常水深反算': 'Solve from a normal depth', '断面参数 F': 'Section parameter F',
    '要反算的量：其余输入不变，使正常水深等于给定水深':
        'The input to solve for, the others unchanged, so that the normal depth is the given depth',
    '给定的正常水深；留空则不反算': 'The given normal depth; leave blank to solve nothing',
    '反算(&X)': 'Solve &for', '正常水深(&D)': 'Normal &depth', '结果': 'Results',
    '临界底坡 ik': 'Critical slope ik',
    '正常水深处流速 V': 'Velocity at h0, V', '正常水深处弗劳德数 Fr': 'Froude number at h0, Fr',
    '正常水深处断面比能 E': 'Specific energy at h0, E', '临界水深处流速 Vk': 'Velocity at hk, Vk',
    '临界水深处断面比能 Ek': 'Specific energy at hk, Ek', '底坡类型': 'Bed slope',
    '正常水深处流态': 'Flow at h0', '正常水深': 'the normal depth',
    '输入有误：请改正标红的输入框；结果仍为上次的计算结果':
        'Input error: correct the boxes marked red; the results shown are the last ones computed',
    '已计算': 'Computed', '断面比能曲线': 'Specific energy curve', '断面比能 E': 'Specific energy E',
    'E(h)': 'E(h)', '输入': 'Inputs', '几何': 'Geometry', '单位': 'Units',
    '方法': 'Method', '重力加速度 g': 'Gravity g', '计算方法': 'Method of computation',
    '临界水深 hk 是断面比能最小时的水深，满足 αQ²B/(gA³) = 1，其中 A 为过水断面面积，B 为水面宽度。正常水深 h0 是均匀流的水深，由曼宁公式 Q = (k/n)·A·R^(2/3)·i^(1/2) 求得，R = A/χ 为水力半径，χ 为湿周，国际单位制中 k = 1，英制单位中 k = 1.486。临界底坡 ik = Q²/K(hk)²，K 为临界水深处的流量模数；i < ik 为缓坡，i > ik 为陡坡。流速 V = Q/A，弗劳德数 Fr = (αQ²B/(gA³))^(1/2)，断面比能 E = h + αV²/(2g)。':
        'The critical depth hk is the depth of least specific energy, where αQ²B/(gA³) = 1, A being the flow '
        'area and B the width of the water surface. The normal depth h0 is the depth of uniform flow, from '
        "Manning's formula Q = (k/n)·A·R^(2/3)·i^(1/2), with the hydraulic radius R = A/χ and the wetted "
        'perimeter χ; k = 1 in SI units and 1.486 in US units. The critical slope is ik = Q²/K(hk)², K being '
        'the conveyance at the critical depth; i < ik is a mild slope, i > ik a steep one. The velocity is '
        'V = Q/A, the Froude number Fr = (αQ²B/(gA³))^(1/2) and the specific energy E = h + αV²/(2g).',
    '几何：精确几何，抛物线湿周取精确弧长，圆周率取精确值。':
        "Geometry: exact; the parabola's wetted perimeter is its true arc length, and pi is exact.",
    '方法：收敛求解，水深求到方程的根（相对误差优于 1e-13）。':
        'Method: converged; the depths are the roots of their equations (to better than 1e-13 relative).',
    '输入不完整，没有计算结果。': 'The inputs are incomplete; there are no results.',
    '水深': 'Depth', '流速 V (%1)': 'Velocity V (%1)',
    '断面比能 E (%1)': 'Specific energy E (%1)', '流态': 'Flow', '底坡类型：%1。': 'Bed slope: %1.',
    '给定正常水深 %1 %2，其余输入不变，反算%3：':
        'For the normal depth %1 %2, the other inputs unchanged, %3 is solved for: ',
    '断面图（按比例），正常水深与临界水深水面线':
        'The section to scale, with the normal and critical water levels',
    '断面比能曲线 E(h)': 'Specific energy curve E(h)',
    '滚轮缩放，拖动平移，双击复原；右键可导出图片':
        'Wheel to zoom, drag to pan, double-click to reset; right-click to export the picture',
    '导出 PNG…': 'Export PNG…', '导出 SVG…': 'Export SVG…', '复原视图': 'Reset view',
    '导出 PNG': 'Export PNG', 'PNG 图片 (*.png)': 'PNG images (*.png)', '导出 SVG': 'Export SVG',
    'SVG 图形 (*.svg)': 'SVG drawings (*.svg)', '项目名称(&T)：': 'Project &title:',
    '项目名称，印在计算书的首页': "The project's title, printed at the head of the report",
    '选择计算页面（Ctrl+PgUp / Ctrl+PgDown 切换）': 'Choose a page (Ctrl+PgUp / Ctrl+PgDown to switch)',
    '就绪': 'Ready', '文件(&F)': '&File', '新建(&N)': '&New', '新建研究': 'Start a new study',
    '打开(&O)…': '&Open…', '打开研究文件': 'Open a study file', '最近的文件(&R)': '&Recent files',
    '保存(&S)': '&Save', '保存研究文件': 'Save the study file', '另存为(&A)…': 'Save &as…',
    '以新文件名保存研究': 'Save the study under a new name', '导出计算书(&E)…': '&Export report…',
    '把计算书导出为 PDF 文件': 'Export the report as a PDF file', '打印(&P)…': '&Print…',
    '打印计算书': 'Print the report', '退出(&X)': 'E&xit', '退出程序': 'Quit the program',
    '编辑(&E)': '&Edit', '撤销': 'Undo', '撤销上一次修改': 'Undo the last change', '重做': 'Redo',
    '重做撤销的修改': 'Redo the change undone', '页面(&V)': '&Pages', '下一页面': 'Next page',
    '转到下一个计算页面': 'Go to the next page', '上一页面': 'Previous page',
    '转到上一个计算页面': 'Go to the previous page', '帮助(&H)': '&Help', '关于(&A)': '&About',
    '关于本程序': 'About this program', '关于 Velmora 工作台': 'About Velmora Workbench',
    'Velmora 工作台 %1\n明渠水力计算：临界水深、正常水深及其相关计算。':
        'Velmora Workbench %1\nOpen-channel hydraulics: critical and normal depths and what follows from them.',
    '未命名': 'Untitled', 'Velmora 工作台': 'Velmora Workbench', '已打开 %1': 'Opened %1',
    '已保存 %1': 'Saved %1', '计算书已导出到 %1': 'Report exported to %1',
    '研究已修改，是否保存？': 'The study has changed. Save it?', '另存为': 'Save as',
    '打开研究': 'Open study', '所有文件 (*)': 'All files (*)', '计算书.pdf': 'report.pdf',
    '导出计算书': 'Export report', 'PDF 文件 (*.pdf)': 'PDF files (*.pdf)',
    '取消': 'Cancel', '停止这项计算（Esc）': 'Stop this computation (Esc)', '计算已取消': 'Computation cancelled',
    '计算完成': 'Computation finished',
    '水面曲线': 'Water-surface profile',
    '采用断面计算页的渠道(&C)': 'Use the &channel of the Channel section page',
    '勾选后，断面形式、流量、糙率、底坡等全部取自断面计算页，并随其改动重新计算': 'When ticked, the section, discharge, roughness, slope and the rest come from the Channel section page, and the profile follows its changes',
    '河段与控制水深': 'Reach and control depths',
    '河段长度，自上游端 x = 0 至下游端 x = L': 'Length of the reach, from the upstream end x = 0 to the downstream end x = L',
    '列表中相邻计算断面的间距': 'Distance between neighbouring stations of the table',
    '下游端 x = L 处的水深（堰、闸或水库控制），控制缓流，向上游推算；可留空': 'Depth at the downstream end x = L (weir, gate or reservoir); controls subcritical flow, computed upstream; may be blank',
    '上游端 x = 0 处的水深（如闸下出流），控制急流，向下游推算；可留空': 'Depth at the upstream end x = 0 (below a sluice gate, say); controls supercritical flow, computed downstream; may be blank',
    '河段长度 L': 'Reach length L',
    '断面间距 Δx': 'Station step Δx',
    '下游控制水深': 'Downstream depth',
    '上游控制水深': 'Upstream depth',
    '各计算断面的水力要素；空白处没有水面线到达': 'The water at each station; blank where no profile reaches',
    '渠道取自断面计算页：': 'Channel from the Channel section page:',
    'x (%1)': 'x (%1)',
    '河底 z (%1)': 'Bed z (%1)',
    '水深 h (%1)': 'Depth h (%1)',
    '水位 (%1)': 'Level (%1)',
    '摩阻坡度 Sf': 'Friction slope Sf',
    '曲线类型': 'Class',
    '水位': 'level',
    '下表每隔 %1 个计算断面列出一个，并列出下游端。': 'The table lists every %1th station and the downstream end.',
    '水面曲线纵剖面：河底、水面、正常水深线与临界水深线、水跃': 'Longitudinal profile: bed, water surface, normal and critical depth lines, jump',
    '断面名称，在河段中唯一': 'Name of the section, unique in the reach',
    '断面沿河段的桩号，向下游增大；给出至下一断面的长度时可留空': 'Station of the section along the reach, growing downstream; may be blank where the lengths to the next section are given',
    '左滩至下一断面的长度；三者都空时取桩号之差': 'Left overbank length to the next section; with all three blank, the difference of the stations',
    '主槽至下一断面的长度': 'Main channel length to the next section',
    '右滩至下一断面的长度': 'Right overbank length to the next section',
    '全断面的曼宁糙率；留空则须在每个测点的第三列给出 n': "Manning's n of the whole section; blank: give n in the third column of every point",
    '左岸滩槽分界的起点距': 'Station of the left bank',
    '右岸滩槽分界的起点距': 'Station of the right bank',
    '名称': 'Name',
    '至下一断面长度 左滩/主槽/右滩': 'Lengths to the next section: left / channel / right',
    '滩槽分界 左/右': 'Bank stations left / right',
    '测点：起点距、高程、糙率 n（可空）；可从电子表格复制后按 Ctrl+V 粘贴': 'Points: station, elevation, n (may be blank); copy from a spreadsheet and paste with Ctrl+V',
    '加一行': 'Add row',
    '删除行': 'Delete row',
    '起点距 (%1)': 'Station (%1)',
    '高程 (%1)': 'Elevation (%1)',
    '河道': 'River reach',
    '打开河道文件(&O)…': '&Open reach file…',
    '读入河道文件（JSON，与命令行 velmora-calc reach 所读的文件相同）': 'Read a reach file (JSON, the file velmora-calc reach reads)',
    '缓流': 'subcritical',
    '急流': 'supercritical',
    '混合流': 'mixed',
    '缓流由下游边界向上游推算；急流由上游边界向下游推算；混合流两者都算，并判断水跃': 'Subcritical: computed upstream from the downstream boundary; supercritical: downstream from the upstream one; mixed: both, with the jumps between',
    '重力加速度；留空取单位制的默认值': "Gravity; blank for the unit system's default",
    '断面（自上游至下游）': 'Sections (upstream to downstream)',
    '加断面': 'Add section',
    '删断面': 'Delete section',
    '水面线（流量与边界条件）': 'Profiles (discharges and boundaries)',
    '下游边界': 'Downstream boundary',
    '下游值': 'Downstream value',
    '上游边界': 'Upstream boundary',
    '上游值': 'Upstream value',
    '边界值：已知水位填水位；正常水深填能坡；临界水深不填；水位流量关系填“流量 水位; 流量 水位; …”': 'Boundary value: the level for a known level; the energy slope for normal depth; nothing for critical depth; "Q level; Q level; ..." for a rating',
    '加水面线': 'Add profile',
    '删水面线': 'Delete profile',
    '计算(&R)': '&Run',
    '取消': 'Cancel',
    '输入已改动：下面是上次计算的结果，请重新计算': 'The inputs have changed: below are the last results; run again',
    '选择要查看的断面': 'Choose the section to view',
    '选择表中列出的水面线': 'Choose the profile the table lists',
    '断面': 'Section',
    '水面线': 'Profile',
    '打开河道文件': 'Open reach file',
    '河道文件 (*.json);;所有文件 (*)': 'Reach files (*.json);;All files (*)',
    '第 %1 个断面': 'section number %1',
    '断面 %1': 'section %1',
    '%1的桩号 x': 'the station x of %1',
    '左滩长度': ' left overbank length',
    '主槽长度': ' channel length',
    '右滩长度': ' right overbank length',
    '%1的糙率 n': 'n of %1',
    '%1的左岸分界': 'the left bank of %1',
    '%1的右岸分界': 'the right bank of %1',
    '%1测点表第 %2 行': 'row %2 of the points of %1',
    '水面线第 %1 行': 'profile row %1',
    '的流量': ', its discharge,',
    '的下游边界值': ', its downstream value,',
    '的上游边界值': ', its upstream value,',
    '正在计算…': 'Computing…',
    '已取消：结果仍为上次的计算结果': 'Cancelled: the results shown are the last ones computed',
    '河底': 'Bed',
    '桩号 x (%1)': 'Station x (%1)',
    '水深 (%1)': 'Depth (%1)',
    '临界水位 (%1)': 'Critical level (%1)',
    '能量水位 (%1)': 'Energy level (%1)',
    '临界流': 'critical',
    '已读入河道文件 %1': 'Read the reach file %1',
    '单位制默认值': "the unit system's default",
    '断面数': 'Sections',
    '至下一断面长度 左滩/主槽/右滩 (%1)': 'Lengths to next: left / channel / right (%1)',
    '滩槽分界 (%1)': 'Banks (%1)',
    '测点数': 'Points',
    '水面线 %1，流量 %2': 'Profile %1, discharge %2',
    '流速 V (%1/s)': 'Velocity V (%1/s)',
    '河段水面线纵剖面': 'Water levels along the reach',
    '断面 %1 及各水面线的水位': 'Section %1 with the levels of the profiles',
    '已知水位': 'known level',
    '正常水深': 'the normal depth',
    '临界水深': 'critical depth',
    '水位流量关系': 'rating',
    '棱柱形渠道恒定渐变流的水面曲线由微分方程 dh/dx = (i − Sf)/(1 − Fr²) 求得，其中 Sf = Q²/K² 为摩阻坡度，K 为流量模数，Fr² = αQ²B/(gA³)。桩号 x 自上游端（x = 0）向下游端（x = L）计，河底高程 z = i·(L − x)。缓流由下游控制水深向上游推算，急流由上游控制水深向下游推算，均以自适应步长的龙格-库塔法（Dormand-Prince）积分；两者同时存在时，在二者动量函数 M = Q²/(gA) + A·ȳ 相等处发生水跃，水跃长度按 6.1 y2 估计。水面曲线类型（M1、M2、S2 等）按底坡类型及水深与正常水深、临界水深的关系确定。': 'The water surface of steady, gradually varied flow in a prismatic channel follows dh/dx = (i − Sf)/(1 − Fr²), with the friction slope Sf = Q²/K², K the conveyance, and Fr² = αQ²B/(gA³). Stations x run from the upstream end (x = 0) to the downstream end (x = L); the bed lies at z = i·(L − x). Subcritical flow is integrated upstream from the downstream depth, supercritical flow downstream from the upstream depth, both by an adaptive Runge-Kutta method (Dormand-Prince); with both, the hydraulic jump stands where their momentum functions M = Q²/(gA) + A·ȳ are equal, its length estimated as 6.1 y2. The class of each curve (M1, M2, S2, ...) follows from the slope and where the depth lies against the normal and critical depths.',
    '各断面水位按标准步长法逐段求解相邻断面间的能量方程：Z1 + α1V1²/2g = Z2 + α2V2²/2g + L·Sf + C·|α1V1²/2g − α2V2²/2g|，其中 L 为按左滩、主槽、右滩流量加权的段长，Sf 为两端摩阻坡度的平均（默认取 (Q/K)²，K 为两端流量模数的平均），C 为收缩或扩散损失系数。断面的流量按左滩、主槽、右滩的流量模数分配。缓流由下游边界向上游推算，急流由上游边界向下游推算；混合流两者都算，每个断面取比力 Q²/(gA) + A·ȳ 较大者，比力相等处为水跃。': 'The level at each section comes from the energy equation between neighbouring sections, solved by the standard step: Z1 + α1V1²/2g = Z2 + α2V2²/2g + L·Sf + C·|α1V1²/2g − α2V2²/2g|, L being the length weighted by the discharges of the left overbank, the channel and the right overbank, Sf the friction slope averaged over the two ends (by default (Q/K)² with the mean conveyance K), and C the contraction or expansion coefficient. The discharge divides between the overbanks and the channel by their conveyance. Subcritical flow is computed upstream from the downstream boundary, supercritical flow downstream from the upstream one; mixed flow computes both and keeps at each section the level of larger specific force Q²/(gA) + A·ȳ, with a jump where they are equal.',

    '下游端控制': 'Downstream end', '上游端控制': 'Upstream end', '堰': 'Weir', '闸门': 'Gate', '孔口': 'Orifice',
    '涵洞': 'Culvert', '控制': 'Control',
    '下游端 x = L 的水深由给定水深、堰或闸门决定：堰、闸门取其通过渠道流量时的上游水深':
        'The depth at the downstream end x = L: given, or held by a weir or gate (its upstream depth when it passes the channel\'s discharge)',
    '上游端 x = 0 的水深由给定水深或闸门决定：闸门取闸下收缩断面水深 ε\' e（闸孔自由出流）':
        'The depth at the upstream end x = 0: given, or the contracted depth Cc e below a gate in free gate flow',
    '建筑物下游水深，自堰顶或闸底起算（低于其时为负）；留空为自由出流':
        'Tailwater depth over the crest or sill (negative below it); blank: a free outfall',
    '闸前水深，自闸底起算；留空时取闸门通过渠道流量所需的水头':
        'Upstream depth over the sill; blank: the head at which the gate passes the channel\'s discharge',
    '下游水深 hs': 'Tailwater hs', '闸前水深 H': 'Upstream depth H', '建筑物': 'Structures',
    '建筑物的种类': 'The kind of structure', '建筑物类型': 'Structure', '堰型': 'Crest', '薄壁堰': 'Sharp-crested', '宽顶堰': 'Broad-crested',
    '实用堰 (WES)': 'Practical (WES ogee)', '三角形薄壁堰': 'V-notch',
    '薄壁堰（矩形）、宽顶堰、实用堰（WES 剖面）或三角形薄壁堰': 'Sharp-crested (rectangular), broad-crested, practical (WES ogee) or V-notch weir',
    '进口边缘': 'Entrance', '直角': 'Square', '圆角': 'Rounded', '宽顶堰上游堰顶边缘的形状': 'The upstream edge of a broad crest',
    '闸门形式': 'Gate', '平板闸门': 'Sluice gate', '弧形闸门': 'Radial gate',
    '平板闸门（直立门叶）或弧形闸门': 'Sluice gate (vertical leaf) or radial gate', '闸墩墩头': 'Pier nose',
    '无闸墩': 'No piers', '半圆形': 'Semicircular', '尖角形': 'Pointed',
    '多孔时中间闸墩的墩头形状，用于侧收缩系数 ε': 'Nose of the piers between bays, for the side-contraction coefficient ε',
    '边墩': 'Abutments', '未给定': 'Not given', '圆弧形或 45° 八字墙': 'Rounded or 45° wing walls', '流线型': 'Streamlined',
    '边墩的形状，用于侧收缩系数 ε': 'Shape of the abutments, for the side-contraction coefficient ε',
    '洞身断面': 'Barrel', '圆管': 'Circular', '箱涵': 'Box', '圆形管涵或矩形箱涵': 'Circular pipe or box barrel',
    '洞身材料': 'Material', '混凝土': 'Concrete', '波纹钢管': 'Corrugated metal',
    '混凝土或波纹钢（决定默认糙率与进口形式）': 'Concrete or corrugated metal (sets the default n and the inlets offered)',
    '进口形式': 'Inlet', '涵洞进口的形式，决定进口控制公式的常数与进口损失系数 ke':
        'The culvert\'s inlet: the constants of the inlet-control equations and the entrance loss ke',
    '按公式': 'by the formula', '单孔净宽 b': 'Clear width b of one bay', '孔数 n（整数，默认 1）': 'Number of bays n (whole, default 1)',
    '堰顶高出上游渠底的高度 P': 'Height P of the crest above the approach bed',
    '堰顶高出下游渠底的高度 P2，默认等于 P': 'Height P2 of the crest above the bed below (default P)',
    '上游引渠宽度 B0，默认 n b': 'Width B0 of the approach channel (default n b)',
    '实用堰的设计水头 Hd（流量系数按 WES 曲线）；不填时须给定 m': 'Design head Hd of a practical crest (m from the WES curve); without it give m',
    '三角堰顶角 θ，度（默认 90）': 'Notch angle θ, degrees (default 90)', '闸门开度 e': 'Gate opening e',
    '弧形闸门底缘切线与闸底的夹角 θ，度；也可由半径与支铰高度求得':
        'Angle θ of the radial leaf\'s tangent at the lip to the sill, degrees; or from the radius and pivot height',
    '弧形闸门半径 R（与支铰高度一起求底缘角）': 'Radius R of the radial gate (with the pivot height, for the lip angle)',
    '弧形闸门支铰高出闸底的高度': 'Height of the radial gate\'s pivot above the sill',
    '圆形孔口直径 d 或圆管涵管径 D': 'Diameter d of a circular orifice or D of a pipe culvert',
    '箱涵净宽 B': 'Box span B', '箱涵净高 D': 'Box rise D', '相同涵管的孔数（默认 1）': 'Number of identical barrels (default 1)',
    '涵洞长度 L': 'Barrel length L', '涵底坡度 S（每单位长度的落差；逆坡为负，默认 0）':
        'Barrel slope S (fall per length; negative for an adverse barrel; default 0)',
    '洞身曼宁糙率 n（默认混凝土 0.012、波纹钢 0.024）': 'Manning\'s n of the barrel (default 0.012 concrete, 0.024 corrugated metal)',
    '进口损失系数 ke，代替进口形式的取值': 'Entrance loss coefficient ke, in place of the inlet\'s',
    '出口下游渠道的流速 Vd：出口损失 (V² − Vd²)/2g（默认 0）': 'Velocity Vd in the channel below the outlet: exit loss (V² − Vd²)/2g (default 0)',
    '流量系数 m，代替公式的取值': 'Discharge coefficient m, in place of the formula\'s',
    '侧收缩系数 ε，代替公式的取值': 'Side-contraction coefficient ε, in place of the formula\'s',
    '淹没系数 σ，代替淹没判别与查表': 'Submergence coefficient σ, in place of the criteria and table',
    '流量系数，代替公式的取值': 'Discharge coefficient, in place of the formula\'s',
    '垂向收缩系数 ε\'，代替查表': 'Vertical contraction coefficient Cc, in place of the table',
    '行近流速水头的动能修正系数 α（默认 1；0 表示不计行近流速）': 'Kinetic-energy coefficient α of the approach velocity head (default 1; 0 neglects it)',
    '堰宽 b（单孔）': 'Weir width b (one bay)', '闸孔净宽 b（单孔）': 'Clear width b (one bay)', '孔数 n': 'Bays n',
    '上游堰高 P': 'Weir height P', '下游堰高 P2': 'Downstream height P2', '上游引渠宽 B0': 'Approach width B0',
    '设计水头 Hd': 'Design head Hd', '三角堰顶角 θ': 'Notch angle θ', '底缘角 θ': 'Lip angle θ', '弧门半径 R': 'Radius R',
    '支铰高度': 'Pivot height', '管径 D': 'Diameter D', '孔口直径 d': 'Diameter d', '孔数 N': 'Barrels N',
    '涵长 L': 'Length L', '涵底坡度 S': 'Slope S', '进口损失系数 ke': 'Entrance loss ke', '下游流速 Vd': 'Downstream velocity Vd',
    '侧收缩系数 ε': 'Side contraction ε', '淹没系数 σ': 'Submergence σ',
    '流量系数 μ': 'Discharge coefficient μ', '垂向收缩系数 ε\'': 'Contraction Cc',
    '堰顶水头 H': 'Head over the crest H', '孔口中心以上水头 H': 'Head over the centre H', '上游水头 HW': 'Headwater HW',
    '下游水深 TW': 'Tailwater TW', '表中流量 自': 'Table: discharge from', '表中水头 自': 'Table: head from', '至': 'to',
    '分段数': 'Steps', '水头与流量': 'Head and discharge', '由水头求流量': 'Discharge from the head',
    '由流量求水头': 'Head from the discharge', '给定上游水头求过流量，或给定流量求所需的上游水头':
        'The discharge at a given head, or the head a given discharge needs', '求解': 'Find',
    '上游水头：堰自堰顶、闸自闸底、孔口自孔口中心、涵洞自进口底起算':
        'Upstream head: over a weir\'s crest, a gate\'s sill, an orifice\'s centre, a culvert\'s inlet invert',
    '过堰（闸、孔、涵）流量': 'Discharge through the structure',
    '下游水深：堰、闸、孔口自堰顶、闸底或孔口中心起算（低于其时为负），涵洞自出口底起算；留空为自由出流':
        'Tailwater: over the crest, sill or orifice centre (negative below it), for a culvert over the outlet invert; blank: a free outfall',
    '性能表的起点：堰、闸、孔口为水头，涵洞为流量；留空时取所求工况的 0.1 倍':
        'First value of the performance table: a head, a discharge for a culvert; blank: 0.1 times the case\'s',
    '性能表的终点；留空时取所求工况的 1.5 倍': 'Last value of the performance table; blank: 1.5 times the case\'s',
    '性能表自起点至终点等分的段数（表有段数 + 1 行），默认 20': 'Equal steps from first to last (the table has steps + 1 rows), default 20',
    '允许外推(&E)': 'Allow &extrapolation', '允许外推': 'Extrapolation allowed',
    '水头或比值超出公式系数的适用范围时仍然计算，结果标明为外推值':
        'Compute a head or ratio outside the range of the formula\'s coefficients anyway; the result is marked as extrapolated',
    '公式所取的全部系数与中间量，按其应用的先后': 'Every coefficient and intermediate quantity the law took, in the order it applied them',
    '性能表：水头–流量关系（涵洞为各流量的进口、出口控制水头）': 'Performance: head against discharge (for a culvert the inlet- and outlet-control headwaters)',
    '计算结果': 'computed', '进口控制水头 HWi (%1)': 'Inlet control HWi (%1)', '出口控制水头 HWo (%1)': 'Outlet control HWo (%1)',
    '上游水头 HW (%1)': 'Headwater HW (%1)', '水头 H (%1)': 'Head H (%1)', '涵洞性能曲线': 'Culvert performance',
    '水头–流量关系': 'Head and discharge', '系数': 'Coefficient', '值': 'Value',
    '三角形薄壁堰的流量按 Q = C tan(θ/2) H^{5/2} 计算，H 为自堰口顶点起算的水头：汤姆逊公式 C = 1.4（单位米）；90° 堰口在 H 大于 0.25 m 时用金氏公式 Q = 1.343 H^{2.47}；给定流量系数 Cd 时 Q = (8/15) Cd √(2g) tan(θ/2) H^{5/2}。':
        'A V-notch passes Q = C tan(θ/2) H^{5/2}, H over the notch\'s vertex: Thomson\'s C = 1.4 (metres); a 90° notch above H = 0.25 m by King\'s Q = 1.343 H^{2.47}; with a given Cd, Q = (8/15) Cd √(2g) tan(θ/2) H^{5/2}.',
    '堰流流量按 Q = σ ε m n b √(2g) H0^{3/2} 计算，其中 H0 = H + α v0²/(2g) 为计入行近流速水头的总水头，v0 = Q / (B0 (P + H)) 为行近流速；m 为流量系数（薄壁堰按雷伯克或巴赞公式，宽顶堰按进口形式与 P/H，实用堰按 WES 曲线与 H0/Hd），ε 为侧收缩系数（由闸墩系数 ζ0、边墩系数 ζk 求得），σ 为淹没系数（下游水位超过堰顶且满足淹没条件时查表，否则为 1）。给定的系数代替公式的取值。':
        'A weir passes Q = σ ε m n b √(2g) H0^{3/2}, with the total head H0 = H + α v0²/(2g) and the approach velocity v0 = Q / (B0 (P + H)); m is the discharge coefficient (sharp crest: Rehbock or Bazin; broad crest: from the entrance and P/H; practical crest: the WES curve and H0/Hd), ε the side-contraction coefficient (from the pier and abutment coefficients ζ0, ζk), σ the submergence coefficient (from the table where the tailwater stands above the crest and drowns it, else 1). A coefficient given replaces the formula\'s.',
    '平底闸孔出流按 Q = σs μ n b e √(2g H0) 计算（e/H ≤ 0.65）：平板闸门 μ = 0.60 − 0.176 e/H，弧形闸门 μ = (0.97 − 0.81 θ/180) − (0.56 − 0.81 θ/180) e/H，θ 为底缘角；垂向收缩系数 ε\' 查茹科夫斯基表，收缩断面水深 hc = ε\' e。下游水深大于 hc 的共轭水深 hc\'\' 时为淹没出流，按动量方程求淹没系数。e/H > 0.65 时闸门脱离水面，按宽顶堰流计算。':
        'Flow under a gate on a flat bed is Q = σs μ n b e √(2g H0) (e/H ≤ 0.65): sluice gate μ = 0.60 − 0.176 e/H, radial gate μ = (0.97 − 0.81 θ/180) − (0.56 − 0.81 θ/180) e/H with θ the lip angle; the contraction coefficient Cc from Zhukovsky\'s table, the contracted depth hc = Cc e. A tailwater above the sequent depth hc\'\' drowns the jet, the submergence found by momentum. Above e/H = 0.65 the leaf is clear of the water and the flow is a broad-crested weir\'s.',
    '孔口自由出流 Q = μ A √(2g H0)，下游水位淹没孔口顶时为淹没出流 Q = μ A √(2g z)，z 为上下游水位差；水头自孔口中心起算，μ 未给定时取薄壁孔口的 0.62。H/d ≥ 10 为小孔口。':
        'A free orifice passes Q = μ A √(2g H0), a submerged one (the tailwater over its top) Q = μ A √(2g z) with z the difference of the levels; heads over the orifice\'s centre, μ = 0.62 (thin plate) unless given. Small where H/d ≥ 10.',
    '涵洞的上游水头取进口控制水头 HWi 与出口控制水头 HWo 的较大者，较大者即控制。进口控制按 FHWA HDS-5 的进口控制公式（非淹没、过渡、淹没三段，常数按进口形式）；出口控制按能量方程 HW = H + ho − L S，H = (1 + ke + 2g n² L / (k² R^{4/3})) V²/(2g)（k 国际单位为 1、英制为 1.486），ho = max(TW, (dc + D)/2)；HW 低于 0.75 D 时洞身部分充满，按洞内回水计算。':
        'The culvert\'s headwater is the larger of the inlet-control headwater HWi and the outlet-control headwater HWo, the larger one governing. Inlet control by the FHWA HDS-5 inlet-control equations (unsubmerged, transition, submerged; constants by inlet); outlet control by the energy balance HW = H + ho − L S, H = (1 + ke + 2g n² L / (k² R^{4/3})) V²/(2g) (k = 1 in SI, 1.486 in US units), ho = max(TW, (dc + D)/2); below 0.75 D the barrel runs partly full and the headwater comes from a backwater computation through it.',
    '涵洞性能表': 'Culvert performance table', '涵洞性能曲线：进口控制、出口控制与上游水头':
        'Culvert performance: inlet control, outlet control and the headwater', '水头–流量关系曲线': 'Head against discharge',
    'GB 50288—2018《灌溉与排水工程设计标准》：渠道均匀流水力计算、渠道超高与不冲不淤流速':
        'GB 50288-2018, Standard for design of irrigation and drainage engineering: uniform flow in canals, freeboard, velocities against scour and silting',
    '武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：明渠均匀流、临界水深':
        'Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water & Power Press, 2006: uniform flow in open channels, critical depth',
    'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：曼宁公式与临界流':
        'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: the Manning formula and critical flow',
    '渠道水流为恒定均匀流，底坡、断面形状、尺寸与糙率沿程不变。':
        'The flow in the channel is steady and uniform; slope, shape, size and roughness do not change along it.',
    '水流阻力按曼宁公式计算，糙率 n 沿湿周不变。':
        'Friction follows the Manning formula, with one roughness n around the wetted perimeter.',
    '重力加速度 g = %1 %2（%3）。':
        'Gravity g = %1 %2 (%3).',
    '研究中给定':
        'given in the study',
    '单位制默认值':
        "the unit system's default",
    '正常水深 h0 是均匀流的水深，由曼宁公式求得（R = A/χ 为水力半径，χ 为湿周，C 为谢才系数，国际单位制中 k = 1，英制单位中 k = 1.486）：':
        'The normal depth h0 is the depth of uniform flow, from the Manning formula (R = A/χ the hydraulic radius, χ the wetted perimeter, C the Chézy coefficient, k = 1 in SI units and 1.486 in US units):',
    '临界水深 hk 是断面比能最小时的水深，满足（A 为过水断面面积，B 为水面宽度）：':
        'The critical depth hk is the depth of least specific energy, where (A the flow area, B the water-surface width):',
    '临界底坡 ik = Q²/K(hk)²，K 为临界水深处的流量模数；i < ik 为缓坡，i > ik 为陡坡。流速 V = Q/A，弗劳德数 Fr = (αQ²B/(gA³))^(1/2)，断面比能 E = h + αV²/(2g)：':
        'The critical slope is ik = Q²/K(hk)², K the conveyance at the critical depth; i < ik is a mild slope, i > ik a steep one. The velocity, Froude number and specific energy:',
    '几何：经典公式：各断面的面积、湿周与水面宽按其闭合公式计算，抛物线断面的湿周用级数展开的前几项近似。':
        "Geometry: classic formulas: each section's area, wetted perimeter and top width from its closed formulas, the parabola's wetted perimeter from the first terms of its series.",
    '方法：经典迭代：临界水深用牛顿法、正常水深用割线法逐步逼近，相邻两次水深之差小于 1e-5 m 时停止，水深精度约 1e-5 m。':
        'Method: classic iterations: the critical depth by Newton steps, the normal depth by secant steps, each stopping when two depths in turn differ by less than 1e-5 m; depths good to about 1e-5 m.',
    '正常水深与临界水深处的水力要素':
        'Hydraulic quantities at the normal and critical depths',
    '正常水深 h0 = %1 %2 处：':
        'At the normal depth h0 = %1 %2:',
    '临界水深 hk = %1 %2 处：':
        'At the critical depth hk = %1 %2:',
    '断面计算：渠深 %1 %2，正常水深 %3 %2，超高 %4 %2':
        'Channel section: depth of channel %1 %2, normal depth %3 %2, freeboard %4 %2',
    '超高 ≥ %1 %2':
        'freeboard ≥ %1 %2',
    '断面计算：超高':
        'Channel section: freeboard',
    '超高 ≥ %1 %2（研究中未给渠深）':
        'freeboard ≥ %1 %2 (the study gives no channel depth)',
    '断面计算：正常水深处流速 %1 %2':
        'Channel section: velocity at the normal depth %1 %2',
    '不冲流速 ≤ %1 %2':
        'velocity against scour ≤ %1 %2',
    '不淤流速 ≥ %1 %2':
        'velocity against silting ≥ %1 %2',
    'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 10 章标准步长法':
        'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: chapter 10, the standard step method',
    '武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：天然河道水面曲线计算':
        'Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water & Power Press, 2006: water-surface profiles of natural rivers',
    '河道水流为恒定渐变流，各断面之间按能量方程逐段推算，局部损失以收缩、扩散系数计入。':
        'The flow in the reach is steady and gradually varied, computed from section to section by the energy equation, the local losses by contraction and expansion coefficients.',
    '断面的流量按左滩、主槽、右滩的流量模数分配，各部分的糙率沿湿周不变。':
        "A section's discharge is shared among the left overbank, the channel and the right overbank by their conveyances, each with one roughness around its wetted perimeter.",
    '英制':
        'US customary',
    '国际单位制':
        'SI',
    '（按桩号差）':
        ' (difference of stations)',
    '无':
        'none',
    '按测点':
        'by point',
    '河道断面':
        'Sections of the reach',
    '测点（起点距, 高程[, 糙率]）(%1)':
        'Points (station, elevation[, n]) (%1)',
    '断面测点':
        'Survey points of the sections',
    '水面线的流量与边界条件':
        'Discharges and boundaries of the profiles',
    '各断面水位按标准步长法逐段求解相邻断面间的能量方程：':
        'The level at each section solves the energy equation between neighbouring sections by the standard step method:',
    '水面线计算':
        'the profiles computed',
    '河道水面线 %1':
        'Reach profile %1',
    '水面线 %1 各断面水力要素':
        'Profile %1 at each section',
    '河道 %1':
        'Reach %1',
    '最上游断面水位':
        'Level at the upstream section',
    '最大流速（断面 %1）':
        'Highest velocity (section %1)',
    '河道水面线 %1 的最小超高（断面 %2，岸顶 %3 %4）为 %5 %4':
        'Least freeboard of reach profile %1 (section %2, bank top %3 %4): %5 %4',
    '河道水面线 %1 的最大流速（断面 %2）为 %3 %4':
        'Highest velocity of reach profile %1 (section %2): %3 %4',
    '河道水面线 %1 的最小流速（断面 %2）为 %3 %4':
        'Lowest velocity of reach profile %1 (section %2): %3 %4',
    '建筑物过流为恒定流，上下游水位在计算时段内不变。':
        'The flow through the structure is steady, the levels above and below it constant while it is computed.',
    'SL 253—2018《溢洪道设计规范》：WES 实用堰的流量系数与淹没系数':
        'SL 253-2018, Design code for spillways: discharge and submergence coefficients of the WES crest',
    'SL 265—2016《水闸设计规范》：堰流与闸孔出流的侧收缩与淹没':
        'SL 265-2016, Design code for sluices: side contraction and submergence of weir and gate flow',
    'FHWA. Hydraulic Design of Highway Culverts (HDS-5), 3rd ed., 2012：进口控制与出口控制':
        'FHWA. Hydraulic Design of Highway Culverts (HDS-5), 3rd ed., 2012: inlet and outlet control',
    '吴持恭. 水力学（第五版）. 高等教育出版社：堰流、闸孔出流与孔口出流':
        'Wu Chigong. Hydraulics, 5th ed. Higher Education Press: weirs, gates and orifices',
    'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 9、10 章渐变流水面曲线':
        'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: chapters 9 and 10, gradually varied flow',
    '武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：棱柱形渠道恒定渐变流水面曲线':
        'Wuhan University, College of Water Resources and Hydropower. Handbook of hydraulic calculations, 2nd ed. China Water & Power Press, 2006: steady gradually varied flow in prismatic channels',
    '水面曲线段的水流为恒定渐变流，渠道为棱柱形，沿程摩阻坡度按同水深的均匀流曼宁公式计算。':
        'The flow along the profile is steady and gradually varied in a prismatic channel, the friction slope that of uniform flow at the same depth by the Manning formula.',
    'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：复式断面的流量模数与动能修正系数':
        'Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959: conveyance and energy coefficient of compound sections',
    '天然断面按实测测点连成折线，主槽与滩地分别按各自糙率计算流量模数后相加。':
        'The natural section is the polyline through its survey points; the channel and the overbanks each have their conveyance by their own roughness, added together.',
    '流量曲线各点均按均匀流计算，不计回水影响。':
        'Every point of the rating curve is uniform flow, without backwater.',
    '其中 L 为按左滩、主槽、右滩流量加权的段长，Sf 为两端摩阻坡度的平均（默认取 (Q/K)²，K 为两端流量模数的平均），C 为收缩或扩散损失系数。断面的流量按左滩、主槽、右滩的流量模数分配。缓流由下游边界向上游推算，急流由上游边界向下游推算；混合流两者都算，每个断面取比力 Q²/(gA) + A·ȳ 较大者，比力相等处为水跃。':
        'L being the length weighted by the discharges of the left overbank, the channel and the right overbank, Sf the friction slope averaged over the two ends (by default (Q/K)² with the mean conveyance K), and C the contraction or expansion coefficient. The discharge divides between the overbanks and the channel by their conveyance. Subcritical flow is computed upstream from the downstream boundary, supercritical flow downstream from the upstream one; mixed flow computes both and keeps at each section the level of larger specific force Q²/(gA) + A·ȳ, with a jump where they are equal.',
    '项目信息':
        'Project',
    '项目信息(&I)…':
        '&Project…',
    '计算书的封面、签署、工程概况与复核标准':
        "The report's cover, sign-off, description of the project and criteria",
    '封面':
        'Cover',
    '工程名称':
        'Project',
    '留空则用研究标题':
        "blank: the study's title",
    '工程编号':
        'Project number',
    '设计阶段':
        'Design stage',
    '签署（留空则在计算书中留出签字横线）':
        'Sign-off (blank: lines to sign on in the report)',
    '姓名':
        'Name',
    '日期':
        'Date',
    '计算':
        'Calculated',
    '校核':
        'Checked',
    '审核':
        'Approved',
    '计算目的与工程概况':
        'Purpose and the project',
    '计算目的':
        'Purpose',
    '工程概况':
        'The project',
    '基础资料来源':
        'Source of the base data',
    '复核标准（留空则不复核）':
        'Criteria (blank: not checked)',
    '超高 (m)':
        'Freeboard (m)',
    '水面以上至岸顶的最小超高':
        'The least height of the bank top above the water',
    '渠深 (m)':
        'Channel depth (m)',
    '断面计算的渠底至岸顶深度':
        'Depth from the bed to the bank top of the channel section',
    '不冲流速 (m/s)':
        'Velocity against scour (m/s)',
    '流速不得大于此值':
        'The velocity must not exceed it',
    '不淤流速 (m/s)':
        'Velocity against silting (m/s)',
    '流速不得小于此值':
        'The velocity must not fall below it',
    '输入有误':
        'Inputs in error',
    '（框中为“%1”）':
        ' (the box holds "%1")',
}

# A source that is word for word a label of the library's catalogue
# (analysis/core/labels.def: "临界水深 hk", "流量系数 m", ...) takes the
# catalogue's English, capitalised as a heading, so that one term is written
# once; EN above holds only the words the catalogue does not have, or has in
# the command line's plain letters where the window shows Greek ones.
LABELS = Path(__file__).resolve().parents[2] / 'analysis' / 'core' / 'labels.def'
CATALOGUE = {}
for match in re.finditer(r'VELMORA_LABEL\(\s*\w+,\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\s*\)',
                         LABELS.read_text(encoding='utf-8')):
    chinese, english = match.groups()
    CATALOGUE.setdefault(chinese, english[:1].upper() + english[1:])
for chinese, english in CATALOGUE.items():
    EN.setdefault(chinese, english)

# 洪水演进 (its own words; the words it shares with other pages are theirs above)
EN.update({
    '洪水演进': 'Flood routing',
    '渠道取自': 'Channel from',
    '本页输入': 'this page',
    '河道页的河道': 'the river of River reach',
    '单位制': 'Units',
    '国际单位制（m, m³/s）': 'SI (m, m³/s)',
    '英制（ft, ft³/s）': 'US (ft, ft³/s)',
    '断面形状': 'Section shape',
    '圆心角 θ0 (°)': 'Arc angle θ0 (°)',
    '底宽 b（三角形为 0）': 'Bottom width b (0 for a triangle)',
    '渠长 L': 'Length L',
    '渠长 L (%1)': 'Length L (%1)',
    '网格': 'Grid',
    '按单元长度 dx': 'by the cell length dx',
    '按单元数': 'by the number of cells',
    '单元长度 dx': 'Cell length dx',
    '单元长度 dx (%1)': 'Cell length dx (%1)',
    '单元数': 'Cells',
    '重力加速度 g（空：单位制默认值）': "Gravity g (blank: the units' default)",
    '计算时段与输出': 'Duration and output',
    '历时 (s)': 'Duration (s)',
    '历时': 'Duration',
    '输出时刻 (s)': 'Profiles at t (s)',
    '输出时刻': 'Profiles at t',
    '过程线记录间隔 (s，空：每步)': 'Hydrograph interval (s, blank: every step)',
    '过程线记录间隔': 'Hydrograph interval',
    '测站 x': 'Stations x',
    '测站 x (%1)': 'Stations x (%1)',
    '以逗号或空格分隔，如 60, 120, 180': 'separated by commas or blanks, such as 60, 120, 180',
    '距上游端的距离，以逗号或空格分隔': 'distances from the upstream end, separated by commas or blanks',
    '初始状态': 'Initial state',
    '溃坝（坝上、坝下静水）': 'Dam break (still water either side)',
    '均匀水深与流量': 'Uniform depth and discharge',
    '流量 Q 的恒定流': 'Steady flow of a discharge Q',
    '静水位': 'Still water at a level',
    '坝址 x0': 'Dam at x0',
    '坝上水深 h_up': 'Depth above the dam h_up',
    '坝下水深 h_down': 'Depth below the dam h_down',
    '水位 z': 'Level z',
    '类型': 'Kind',
    '固壁': 'Wall',
    '水位过程': 'Level hydrograph',
    '流量过程': 'Discharge hydrograph',
    '正常水深（能坡）': 'Normal depth (energy slope)',
    '水位–流量关系': 'Rating (level–discharge)',
    '能坡 S': 'Energy slope S',
    '定水深 h（空：按表）': 'Fixed depth h (blank: the table)',
    '可从电子表格复制后按 Ctrl+V 粘贴': 'copy from a spreadsheet and paste with Ctrl+V',
    '时间 t (s)': 'Time t (s)',
    '位置 x': 'Position x',
    '旁侧入流（可空）': 'Lateral inflows (optional)',
    '填有 x 的行开始一处入流，其下 x 空白的行续写其流量过程；可从电子表格粘贴': 'a row with x starts an inflow, the rows below it with x blank go on with its hydrograph; rows paste from a spreadsheet',
    '播放': 'Play',
    '暂停': 'Pause',
    '纵剖面': 'Longitudinal profile',
    '流量过程线': 'Discharge hydrographs',
    '水位过程线': 'Level hydrographs',
    '输入后按“计算”': 'Enter the inputs and press Compute',
    '溃坝计算（Ritter 瞬时全溃，矩形断面，干河床）': "Dam break (Ritter's instantaneous full breach, rectangle, dry bed)",
    '坝宽 B': 'Dam width B',
    '坝上水深 h0': 'Reservoir depth h0',
    '已停止：结果仍为上次的计算结果': 'Stopped: the results are still those of the last run',
    '洪水演进按一维圣维南方程计算，断面内水位水平，流速沿断面均匀分布。': 'The flood is routed by the one-dimensional Saint-Venant equations: the water surface level across a section, the velocity uniform over it.',
    '一维圣维南方程的守恒形式按有限体积 Godunov 格式求解：各界面用 HLL 近似黎曼解（Harten、Lax、van Leer 1983，波速界限按 Davis 1988），MUSCL 重构（van Leer 1979），静水重构（Audusse 等 2004）使静水保持静止、水深不为负，Heun 二阶强稳定 Runge–Kutta 时间推进（Shu、Osher 1988），摩阻在每一阶段内半隐式处理（Liang、Marche 2009），Courant 数 0.45。': "The one-dimensional Saint-Venant equations in conservation form are solved by a finite-volume Godunov scheme: the HLL approximate Riemann solver at every face (Harten, Lax and van Leer 1983, wave speeds bounded after Davis 1988), MUSCL reconstruction (van Leer 1979), the hydrostatic reconstruction (Audusse et al. 2004) that keeps still water still and depths non-negative, Heun's second-order strong-stability-preserving Runge–Kutta step (Shu and Osher 1988), friction semi-implicit in each stage (Liang and Marche 2009), Courant number 0.45.",
    '计算成果': 'Results',
    '各测站峰值流量、最高水位及前锋到达时间': "Peak discharge, peak level and the front's arrival at each station",
    '单元 %1 个，单元长度 %2 %3，计算 %4 步至 t = %5 s。': '%1 cells of %2 %3, %4 steps to t = %5 s.',
    'x = %1 %2 峰值流量': 'Peak discharge at x = %1 %2',
    '旁侧入流 x = %1': 'Lateral inflow at x = %1',
    '测站水位过程线': 'Level hydrographs at the stations',
})
# the papers keep their own titles in both languages
for paper in ('Audusse E, Bouchut F, Bristeau M-O, Klein R, Perthame B. A fast and stable well-balanced scheme with hydrostatic reconstruction for shallow water flows. SIAM J. Sci. Comput. 25, 2004',
              'Liang Q, Marche F. Numerical resolution of well-balanced shallow water equations with complex source terms. Adv. Water Resour. 32, 2009',
              'Ritter A. Die Fortpflanzung der Wasserwellen. Z. Ver. Dtsch. Ing. 36, 1892'):
    EN[paper] = paper

path = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).with_name('velmora_workbench_en.ts'))
tree = ET.parse(path)
missing = []
for message in tree.getroot().iter('message'):
    source = message.find('source').text
    translation = message.find('translation')
    if source in EN:
        translation.text = EN[source]
        translation.attrib.pop('type', None)
    elif not (translation.text or '').strip():
        missing.append(source)
tree.write(path, encoding='utf-8', xml_declaration=True)
for m in missing:
    print('no English for:', m, file=sys.stderr)
