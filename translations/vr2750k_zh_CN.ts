<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>EditedValues</name>
    <message>
        <source>已修改：轮询不再改写此框，按 Esc 恢复。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口发送数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口接收数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成功接收/循环 计数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将地址      修改为  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：750-9000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：-10.00到10.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：1，2，4，8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：4000-4095</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>比如20度时，此值为107.79</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>比如50度时，此值为119.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计数参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR2750K一体式看板工具软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortList</name>
    <message>
        <source>由环境变量 %1 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>由命令行选项 --port %1=… 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>由设置文件 %1 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机现有的第 %1 个串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认设备；可在设置文件 %1 中写 %2=设备 指定其他设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>制造商：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序列号：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuitOnSignals</name>
    <message>
        <source>vr2750k-tool: termination signals will end the tool without closing the port: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>温度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%Rh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辐照度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W/M2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ppm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分偏移值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionLog</name>
    <message>
        <source>the folder cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log %1 was removed; going on in %2 and %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log cannot be written: %1: %2; going on without it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Short</name>
    <message>
        <source>超始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>出错提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1：设备 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
