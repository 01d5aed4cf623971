<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>sorvel::NoTrayPanel</name>
    <message>
        <source>GNOME 상단 표시줄에 아이콘을 보이려면 AppIndicator 확장이 필요합니다.</source>
        <translation>To show the icon in GNOME's top bar, the AppIndicator extension is needed.</translation>
    </message>
    <message>
        <source>AppIndicator 확장 켜기</source>
        <translation>Turn on the AppIndicator extension</translation>
    </message>
    <message>
        <source>확장을 켜지 못했습니다. GNOME 확장 앱에서 AppIndicator를 켜 주세요.</source>
        <translation>The extension could not be turned on. Turn on AppIndicator in GNOME's Extensions app.</translation>
    </message>
    <message>
        <source>확장을 설치하는 명령</source>
        <translation>The command that installs the extension</translation>
    </message>
    <message>
        <source>창을 닫아도 알림 받기</source>
        <translation>Keep getting notifications after closing the window</translation>
    </message>
    <message>
        <source>창을 닫아도 Sorvel은 알림을 보내며 계속 실행됩니다. 다시 열려면 프로그램 메뉴에서 Sorvel을 고르거나 sorvel을 실행하세요.</source>
        <translation>Closing the window leaves Sorvel running for its notifications. To open it again, choose Sorvel in the applications menu or run sorvel.</translation>
    </message>
    <message>
        <source>트레이가 없어 이 창을 닫으면 Sorvel이 끝납니다.</source>
        <translation>There is no tray: closing this window quits Sorvel.</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>비 소식 없음</source>
        <translation>no rain ahead</translation>
    </message>
    <message>
        <source>이 장소 보기</source>
        <translation>show this place</translation>
    </message>
    <message>
        <source>미세먼지 %1 %2</source>
        <translation>PM10 %1 %2</translation>
    </message>
    <message>
        <source>초미세먼지 %1 %2</source>
        <translation>PM2.5 %1 %2</translation>
    </message>
</context>
<context>
    <name>Hazards</name>
    <message>
        <source>북</source>
        <translation>N</translation>
    </message>
    <message>
        <source>북북동</source>
        <translation>NNE</translation>
    </message>
    <message>
        <source>북동</source>
        <translation>NE</translation>
    </message>
    <message>
        <source>동북동</source>
        <translation>ENE</translation>
    </message>
    <message>
        <source>동</source>
        <translation>E</translation>
    </message>
    <message>
        <source>동남동</source>
        <translation>ESE</translation>
    </message>
    <message>
        <source>남동</source>
        <translation>SE</translation>
    </message>
    <message>
        <source>남남동</source>
        <translation>SSE</translation>
    </message>
    <message>
        <source>남</source>
        <translation>S</translation>
    </message>
    <message>
        <source>남남서</source>
        <translation>SSW</translation>
    </message>
    <message>
        <source>남서</source>
        <translation>SW</translation>
    </message>
    <message>
        <source>서남서</source>
        <translation>WSW</translation>
    </message>
    <message>
        <source>서</source>
        <translation>W</translation>
    </message>
    <message>
        <source>서북서</source>
        <translation>WNW</translation>
    </message>
    <message>
        <source>북서</source>
        <translation>NW</translation>
    </message>
    <message>
        <source>북북서</source>
        <translation>NNW</translation>
    </message>
    <message>
        <source>현재 위치</source>
        <translation>Current location</translation>
    </message>
    <message>
        <source>진도 %1</source>
        <translation>intensity %1</translation>
    </message>
    <message>
        <source> · 지금 강풍 반경 안</source>
        <translation> · within its strong winds now</translation>
    </message>
    <message>
        <source> · 강풍 반경이 닿을 예정</source>
        <translation> · its strong winds are to reach it</translation>
    </message>
    <message>
        <source>기상청 태풍정보</source>
        <translation>The weather service's typhoon bulletin</translation>
    </message>
    <message>
        <source>여기서 %1 km</source>
        <translation>%1 km from here</translation>
    </message>
    <message>
        <source>%1에서 %2 km</source>
        <translation>%2 km from %1</translation>
    </message>
    <message>
        <source>기상청 지진정보 · 조기경보가 아닙니다</source>
        <translation>The weather service's earthquake notice · not an early warning</translation>
    </message>
    <message>
        <source>⚠ 지진 규모 %1</source>
        <translation>⚠ Earthquake M%1</translation>
    </message>
    <message>
        <source>⚠ 지진</source>
        <translation>⚠ Earthquake</translation>
    </message>
    <message>
        <source>🌀 태풍 제%1호 %2</source>
        <translation>🌀 Typhoon No. %1 %2</translation>
    </message>
    <message>
        <source>%1일 %2시</source>
        <translation>day %1, %2:00</translation>
    </message>
    <message>
        <source>여기에 가장 가까이: %1 %2 km</source>
        <translation>closest to here: %1, %2 km</translation>
    </message>
    <message>
        <source>%1에 가장 가까이: %2 %3 km</source>
        <translation>closest to %1: %2, %3 km</translation>
    </message>
</context>
<context>
    <name>AirOutlook</name>
    <message>
        <source>외 %1건</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>미세먼지</source>
        <translation>PM10</translation>
    </message>
    <message>
        <source>초미세먼지</source>
        <translation>PM2.5</translation>
    </message>
    <message>
        <source>오존</source>
        <translation>Ozone</translation>
    </message>
    <message>
        <source>오늘</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>내일</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>모레</source>
        <translation>Day after</translation>
    </message>
    <message>
        <source>MM-dd H시 발표</source>
        <translation>&apos;issued&apos; MM-dd HH:00</translation>
    </message>
    <message>
        <source>내일 </source>
        <translation>Tomorrow </translation>
    </message>
    <message>
        <source> 발령 중 · </source>
        <translation> in force · </translation>
    </message>
    <message>
        <source>주의보</source>
        <translation>advisory</translation>
    </message>
    <message>
        <source>경보</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>%1부터</source>
        <translation>since %1</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>High</translation>
    </message>
</context>
<context>
    <name>AirSummary</name>
    <message>
        <source>%1 측정소</source>
        <translation>%1 station</translation>
    </message>
    <message>
        <source>%1 측정소 대신 %2 측정소</source>
        <translation>%2 station, in place of %1 station</translation>
    </message>
    <message>
        <source>%1 측정</source>
        <translation>measured %1</translation>
    </message>
</context>
<context>
    <name>AirTableModel</name>
    <message>
        <source>측정 시각</source>
        <extracomment>The air table&apos;s column titles spelled out (a tooltip over each title).</extracomment>
        <translation>Hour measured</translation>
    </message>
    <message>
        <source>미세먼지 (PM10)</source>
        <translation>Particulate matter (PM10)</translation>
    </message>
    <message>
        <source>초미세먼지 (PM2.5)</source>
        <translation>Fine particulate matter (PM2.5)</translation>
    </message>
    <message>
        <source>아황산가스 (SO₂)</source>
        <translation>Sulphur dioxide (SO₂)</translation>
    </message>
    <message>
        <source>일산화탄소 (CO)</source>
        <translation>Carbon monoxide (CO)</translation>
    </message>
    <message>
        <source>오존 (O₃)</source>
        <translation>Ozone (O₃)</translation>
    </message>
    <message>
        <source>이산화질소 (NO₂)</source>
        <translation>Nitrogen dioxide (NO₂)</translation>
    </message>
    <message>
        <source>통합대기환경지수 (CAI, Comprehensive Air-quality Index)</source>
        <translation>Comprehensive Air-quality Index (CAI), Korea&apos;s integrated air index</translation>
    </message>
    <message>
        <source>측정시간</source>
        <extracomment>Short column titles of the air table (narrow columns): the hour measured, PM10, PM2.5, SO2, CO, O3, NO2, and the integrated index (Korea&apos;s CAI).</extracomment>
        <translation>Measured</translation>
    </message>
    <message>
        <source>미세먼지</source>
        <translation>PM10</translation>
    </message>
    <message>
        <source>초미세먼지</source>
        <translation>PM2.5</translation>
    </message>
    <message>
        <source>아황산가스</source>
        <translation>SO₂</translation>
    </message>
    <message>
        <source>일산화탄소</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>오존</source>
        <translation>Ozone</translation>
    </message>
    <message>
        <source>이산화질소</source>
        <translation>NO₂</translation>
    </message>
    <message>
        <source>통합지수</source>
        <translation>CAI</translation>
    </message>
</context>
<context>
    <name>AlertPolicy</name>
    <message>
        <source>간판·화분처럼 날아갈 수 있는 물건을 치우거나 묶어 두세요.</source>
        <translation>Take in or tie down what the wind can carry off: signs, flower pots.</translation>
    </message>
    <message>
        <source>하천변·저지대·지하 공간을 피하고, 물이 불어난 길은 건너지 마세요.</source>
        <translation>Keep away from riverbanks, low ground and basements; do not cross flooded roads.</translation>
    </message>
    <message>
        <source>수도관 동파에 대비하고, 바깥에서는 몸을 따뜻하게 하세요.</source>
        <translation>Protect water pipes from freezing and keep warm outdoors.</translation>
    </message>
    <message>
        <source>불씨를 조심하고, 산과 들에서는 불을 피우지 마세요.</source>
        <translation>Take care with fire; light none in the hills and fields.</translation>
    </message>
    <message>
        <source>해안과 방파제에 가까이 가지 마세요.</source>
        <translation>Keep away from the shore and breakwaters.</translation>
    </message>
    <message>
        <source>바깥 활동을 삼가고, 창문을 단단히 닫고, 해안과 저지대를 피하세요.</source>
        <translation>Stay indoors, shut the windows fast, and keep away from the shore and low ground.</translation>
    </message>
    <message>
        <source>눈길 미끄럼에 주의하고, 비닐하우스·지붕의 눈을 미리 치우세요.</source>
        <translation>Mind slippery roads, and clear snow from greenhouses and roofs early.</translation>
    </message>
    <message>
        <source>물을 자주 마시고, 한낮에는 그늘이나 시원한 곳에서 쉬세요.</source>
        <translation>Drink water often and rest in the shade or somewhere cool at midday.</translation>
    </message>
    <message>
        <source> 외 %1건</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요.</source>
        <translation>Spend less time outdoors, and wear a KF94 or similar mask when you go out.</translation>
    </message>
    <message>
        <source>한낮에는 그늘에 머물고, 모자와 자외선 차단제를 챙기세요.</source>
        <translation>Stay in the shade around midday, and take a hat and sunscreen.</translation>
    </message>
    <message>
        <source>알레르기가 있다면 창문을 닫고, 나갈 때는 마스크를 쓰세요.</source>
        <translation>If you have allergies, keep the windows closed and wear a mask outdoors.</translation>
    </message>
    <message>
        <source> 오늘 </source>
        <translation> today </translation>
    </message>
    <message>
        <source>내일 </source>
        <translation>Tomorrow </translation>
    </message>
    <message>
        <source> 예보</source>
        <translation> forecast</translation>
    </message>
    <message>
        <source>미세먼지</source>
        <translation>PM10</translation>
    </message>
    <message>
        <source>초미세먼지</source>
        <translation>PM2.5</translation>
    </message>
    <message>
        <source>비/눈</source>
        <translation>Rain and snow</translation>
    </message>
    <message>
        <source>눈</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>소나기</source>
        <translation>Showers</translation>
    </message>
    <message>
        <source>비</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source> · 강수확률 %1%</source>
        <translation> · %1% chance</translation>
    </message>
    <message>
        <source>%1시부터</source>
        <translation>From %1:00</translation>
    </message>
    <message>
        <source>%1 해제</source>
        <translation>%1 lifted</translation>
    </message>
    <message>
        <source>기상특보 %1건</source>
        <translation>%1 weather warnings</translation>
    </message>
    <message>
        <source>기상청 특보입니다. 바깥 활동에 주의하세요.</source>
        <translation>A warning from the weather service. Take care outdoors.</translation>
    </message>
    <message>
        <source> · 우산을 챙기세요</source>
        <translation> · Take an umbrella</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>%1 을(를) 지울 수 없습니다.</source>
        <translation>Cannot remove %1.</translation>
    </message>
    <message>
        <source>이 프로그램의 경로에 제어 문자가 있어 자동 시작 항목을 만들 수 없습니다.</source>
        <translation>The program&apos;s path contains control characters, so no autostart entry can be made.</translation>
    </message>
    <message>
        <source>%1 에 쓸 수 없습니다: %2</source>
        <translation>Cannot write to %1: %2</translation>
    </message>
</context>
<context>
    <name>ChartSeries</name>
    <message>
        <source>⚠️ 중금속 대기정보 [ng/㎥]</source>
        <translation>⚠️ Heavy metals in the air [ng/㎥]</translation>
    </message>
    <message>
        <source>납 [Lead, Pb]</source>
        <translation>Lead [Pb]</translation>
    </message>
    <message>
        <source>납 (Pb) · ng/㎥</source>
        <translation>Lead (Pb) · ng/㎥</translation>
    </message>
    <message>
        <source>연간 기준 500 ng/㎥</source>
        <translation>Annual standard 500 ng/㎥</translation>
    </message>
    <message>
        <source>⚠️ 대기오염 측정정보 [㎍/㎥]</source>
        <translation>⚠️ Air pollution [㎍/㎥]</translation>
    </message>
    <message>
        <source>미세먼지 [PM10]</source>
        <translation>Fine dust [PM10]</translation>
    </message>
    <message>
        <source>미세먼지 (PM10) · ㎍/㎥</source>
        <translation>Fine dust (PM10) · ㎍/㎥</translation>
    </message>
    <message>
        <source>24시간 기준 100 ㎍/㎥</source>
        <translation>24-hour standard 100 ㎍/㎥</translation>
    </message>
    <message>
        <source>초미세먼지 [PM2.5]</source>
        <translation>Ultrafine dust [PM2.5]</translation>
    </message>
    <message>
        <source>초미세먼지 (PM2.5) · ㎍/㎥</source>
        <translation>Ultrafine dust (PM2.5) · ㎍/㎥</translation>
    </message>
    <message>
        <source>24시간 기준 35 ㎍/㎥</source>
        <translation>24-hour standard 35 ㎍/㎥</translation>
    </message>
    <message>
        <source>날씨 예보 [10일]</source>
        <translation>Weather forecast [10 days]</translation>
    </message>
    <message>
        <source>최고기온</source>
        <translation>High</translation>
    </message>
    <message>
        <source>최저기온</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>단기예보 | 중기예보</source>
        <translation>Short-term | mid-term forecast</translation>
    </message>
    <message>
        <source>기온</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>기온 · ℃</source>
        <translation>Temperature · ℃</translation>
    </message>
    <message>
        <source>강수확률</source>
        <translation>Chance of rain</translation>
    </message>
    <message>
        <source>강수확률 · %</source>
        <translation>Chance of rain · %</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>중기예보</source>
        <translation>mid-term</translation>
    </message>
    <message>
        <source>초단기예보</source>
        <translation>next hours</translation>
    </message>
    <message>
        <source>단기예보</source>
        <translation>short-term</translation>
    </message>
    <message>
        <source>날씨 예보</source>
        <translation>Weather forecast</translation>
    </message>
    <message>
        <source> 예보</source>
        <translation> forecast</translation>
    </message>
    <message>
        <source>주간 예보</source>
        <translation>weekly forecast</translation>
    </message>
    <message>
        <source>경보</source>
        <translation>advisories</translation>
    </message>
    <message>
        <source>예보·경보: </source>
        <translation>Forecast and advisories: </translation>
    </message>
    <message>
        <source>기상특보</source>
        <translation>Weather warnings</translation>
    </message>
    <message>
        <source>지진정보</source>
        <translation>Earthquakes</translation>
    </message>
    <message>
        <source>태풍정보</source>
        <translation>Typhoons</translation>
    </message>
</context>
<context>
    <name>DashboardWindow</name>
    <message>
        <source>오전 %1</source>
        <extracomment>Half a day of the week ahead, before its sky in words: &quot;오전 맑음&quot; (morning: clear).</extracomment>
        <translation>Morning %1</translation>
    </message>
    <message>
        <source>오후 %1</source>
        <translation>Afternoon %1</translation>
    </message>
    <message>
        <source>주간 날씨 · 초미세먼지</source>
        <translation>The week · PM2.5</translation>
    </message>
    <message>
        <source>주간 날씨
초미세먼지</source>
        <translation>The week
PM2.5</translation>
    </message>
    <message>
        <source>Sorvel</source>
        <translation>Sorvel</translation>
    </message>
    <message>
        <source>DEMO</source>
        <translation>DEMO</translation>
    </message>
    <message>
        <source>지금 새로 고침</source>
        <translation>Refresh now</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>최저 / 최고</source>
        <translation>Low / High</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>일출 / 일몰</source>
        <translation>Sunrise / Sunset</translation>
    </message>
    <message>
        <source>습도</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>바람</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>강우</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>강설</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>보건기상지수</source>
        <translation>Health weather</translation>
    </message>
    <message>
        <source>식중독지수</source>
        <translation>Food poisoning</translation>
    </message>
    <message>
        <source>설명</source>
        <translation>About</translation>
    </message>
    <message>
        <source>식중독지수 단계별 설명</source>
        <translation>Food poisoning index, level by level</translation>
    </message>
    <message>
        <source>감기가능지수</source>
        <translation>Common cold</translation>
    </message>
    <message>
        <source>감기가능지수 단계별 설명</source>
        <translation>Common cold index, level by level</translation>
    </message>
    <message>
        <source>대기오염</source>
        <translation>Air quality</translation>
    </message>
    <message>
        <source>오늘의 미세먼지 차트</source>
        <translation>Today&apos;s fine dust chart</translation>
    </message>
    <message>
        <source>중금속 (납)</source>
        <translation>Heavy metals (lead)</translation>
    </message>
    <message>
        <source>측정소 납 농도 차트</source>
        <translation>Lead chart of the station</translation>
    </message>
    <message>
        <source>수돗물 수질</source>
        <translation>Tap water</translation>
    </message>
    <message>
        <source>다른 장소 보기</source>
        <translation>Show another place</translation>
    </message>
    <message>
        <source>장소: %1</source>
        <translation>Place: %1</translation>
    </message>
    <message>
        <source>장소 이름이나 주소로 찾아 보세요.</source>
        <translation>Look it up by a place&apos;s name or its address.</translation>
    </message>
    <message>
        <source>&lt;h3&gt;어디에 계신가요?&lt;/h3&gt;&lt;p&gt;위치 서비스가 위치를 알려 주지 않습니다. 집이나 회사의 이름, 주소를 입력해 고르세요 (예: &lt;b&gt;마포구청&lt;/b&gt;, &lt;b&gt;강남역&lt;/b&gt;, &lt;b&gt;세종대로 110&lt;/b&gt;). 위도와 경도를 붙여 넣어도 됩니다.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Where are you?&lt;/h3&gt;&lt;p&gt;The location service gives no position. Type the name or the address of your home or office and choose it (e.g. &lt;b&gt;마포구청&lt;/b&gt;, &lt;b&gt;강남역&lt;/b&gt;, &lt;b&gt;세종대로 110&lt;/b&gt;). A pasted latitude and longitude works too.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>데모 끝내기</source>
        <translation>Leave the demo</translation>
    </message>
    <message>
        <source>데모를 끝내고 실제 서비스로 돌아갑니다</source>
        <translation>Ends the demo and goes back to the real services</translation>
    </message>
    <message>
        <source>다음 단계: 키를 넣으면 어디에 계신지 장소를 정합니다 (위치 서비스가 알려 주면 그대로 씁니다).</source>
        <translation>Next step: with the keys in, say where you are (the location service&apos;s position is used when it gives one).</translation>
    </message>
    <message>
        <source>위치 설정…</source>
        <translation>Set position…</translation>
    </message>
    <message>
        <source>&lt;h3&gt;처음 오셨군요. 서비스 키 두 가지면 됩니다.&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;&lt;b&gt;공공데이터포털&lt;/b&gt; — &lt;a href=&quot;https://www.data.go.kr&quot;&gt;www.data.go.kr&lt;/a&gt;에 가입하고 다음 서비스를 &lt;b&gt;활용 신청&lt;/b&gt;한 뒤 일반 인증키를 복사하세요: 에어코리아 대기오염정보, 에어코리아 측정소정보, 대기중금속 측정정보, 기상청 단기예보, 기상청 중기예보, 기상청 기상특보, 기상청 지진정보, 기상청 태풍정보, 기상청 생활기상지수·보건기상지수, K-water 수돗물 수질정보. 인코딩·디코딩 어느 키든 됩니다.&lt;/li&gt;&lt;li&gt;&lt;b&gt;카카오&lt;/b&gt; — &lt;a href=&quot;https://developers.kakao.com&quot;&gt;developers.kakao.com&lt;/a&gt;에서 애플리케이션을 만들고 &lt;b&gt;REST API 키&lt;/b&gt;를 복사한 뒤, 앱의 &lt;b&gt;카카오맵(지도/로컬) 사용 설정을 켜세요&lt;/b&gt;. 꺼져 있으면 주소와 위치 변환이 거부됩니다.&lt;/li&gt;&lt;li&gt;&lt;b&gt;OpenWeatherMap&lt;/b&gt; (선택) — &lt;a href=&quot;https://home.openweathermap.org/api_keys&quot;&gt;home.openweathermap.org/api_keys&lt;/a&gt;의 API key가 있으면 현재 날씨를 OpenWeatherMap에서, 없으면 기상청 초단기실황에서 가져옵니다.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;키는 설정의 &lt;b&gt;서비스 키&lt;/b&gt;에 넣고 &lt;b&gt;키 확인&lt;/b&gt;으로 서비스마다 되는지 볼 수 있습니다.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Welcome. Two service keys are all you need.&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;&lt;b&gt;Public data portal&lt;/b&gt; — sign up at &lt;a href=&quot;https://www.data.go.kr&quot;&gt;www.data.go.kr&lt;/a&gt;, &lt;b&gt;apply for&lt;/b&gt; these services and copy your general key: AirKorea air pollution, AirKorea stations, heavy metals in the air, Korea Meteorological Administration (KMA) short-term forecast, KMA mid-term forecast, KMA weather warnings, KMA earthquakes, KMA typhoons, KMA living and health weather indices, K-water tap water quality. The encoded and the decoded key both work.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Kakao&lt;/b&gt; — create an application at &lt;a href=&quot;https://developers.kakao.com&quot;&gt;developers.kakao.com&lt;/a&gt;, copy its &lt;b&gt;REST API key&lt;/b&gt;, and &lt;b&gt;turn on Kakao Map (Map/Local)&lt;/b&gt; for the application. Without it, addresses and coordinates are refused.&lt;/li&gt;&lt;li&gt;&lt;b&gt;OpenWeatherMap&lt;/b&gt; (optional) — with an API key from &lt;a href=&quot;https://home.openweathermap.org/api_keys&quot;&gt;home.openweathermap.org/api_keys&lt;/a&gt; the current weather comes from OpenWeatherMap; without one, from the KMA&apos;s hourly observation.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;Put the keys under &lt;b&gt;Service keys&lt;/b&gt; in the settings; &lt;b&gt;Check keys&lt;/b&gt; tells for each service whether it works.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>설정 열기</source>
        <translation>Open settings</translation>
    </message>
    <message>
        <source>데모 데이터 보기</source>
        <translation>Show demo data</translation>
    </message>
    <message>
        <source> · 발령 농도 </source>
        <translation> · issued at </translation>
    </message>
    <message>
        <source>예보</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>주간 초미세먼지  </source>
        <translation>Weekly PM2.5  </translation>
    </message>
    <message>
        <source> 단계별 설명</source>
        <translation>, level by level</translation>
    </message>
    <message>
        <source>어제 평균 대비: ▲ 평균 이상 · ▼ 평균 미만 · – 0 · ○ 어제 자료 없음 — 대기환경기준 연간 500 ng/㎥</source>
        <translation>Against yesterday&apos;s mean: ▲ above · ▼ below · – 0 · ○ no data yesterday — air quality standard 500 ng/㎥ a year</translation>
    </message>
    <message>
        <source>  ⚠ 3시간 넘게 새 측정 없음</source>
        <translation>  ⚠ no new measurement for over 3 hours</translation>
    </message>
    <message>
        <source>10일 예보 차트</source>
        <translation>10-day chart</translation>
    </message>
    <message>
        <source>열흘 동안의 최저·최고 기온과 강수확률</source>
        <translation>Lows, highs and chance of rain over ten days</translation>
    </message>
    <message>
        <source>대기오염 측정값, 시간별</source>
        <translation>Air pollution measurements, hour by hour</translation>
    </message>
    <message>
        <source>대기 중 납 측정값</source>
        <translation>Lead in the air, measurements</translation>
    </message>
    <message>
        <source>수돗물 수질 측정값</source>
        <translation>Tap water quality, measurements</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>어제 평균 미만</source>
        <translation>below yesterday&apos;s mean</translation>
    </message>
    <message>
        <source>어제 평균 이상</source>
        <translation>above yesterday&apos;s mean</translation>
    </message>
    <message>
        <source>어제 자료 없음</source>
        <translation>no data yesterday</translation>
    </message>
    <message>
        <source>기준 이내</source>
        <translation>within the standard</translation>
    </message>
    <message>
        <source>기준 초과</source>
        <translation>above the standard</translation>
    </message>
    <message>
        <source>기준 없음</source>
        <translation>no standard</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>다음 시간과 사흘</source>
        <translation>The next hours and three days</translation>
    </message>
    <message>
        <source> · %1까지</source>
        <translation> · until %1</translation>
    </message>
    <message>
        <source> · 기상청 %1 발표</source>
        <translation> · issued by the weather service %1</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>제공 기관의 애플리케이션 오류입니다</source>
        <translation>The provider&apos;s application failed</translation>
    </message>
    <message>
        <source>해당 자료가 없습니다</source>
        <translation>No data for this yet</translation>
    </message>
    <message>
        <source>제공 기관의 HTTP 오류입니다</source>
        <translation>The provider&apos;s HTTP error</translation>
    </message>
    <message>
        <source>제공 기관의 응답 시간이 초과되었습니다</source>
        <translation>The provider timed out</translation>
    </message>
    <message>
        <source>요청 값이 잘못되었습니다</source>
        <translation>The request was not valid</translation>
    </message>
    <message>
        <source>필수 요청 값이 없습니다</source>
        <translation>A required request value is missing</translation>
    </message>
    <message>
        <source>제공이 끝난 서비스입니다</source>
        <translation>The service has been withdrawn</translation>
    </message>
    <message>
        <source>활용 신청하지 않은 서비스입니다</source>
        <translation>The key has not been granted this service</translation>
    </message>
    <message>
        <source>일시적으로 사용할 수 없는 서비스 키입니다</source>
        <translation>The service key is suspended for now</translation>
    </message>
    <message>
        <source>오늘 호출 한도를 넘었습니다</source>
        <translation>Today&apos;s request limit is used up</translation>
    </message>
    <message>
        <source>초당 호출 한도를 넘었습니다</source>
        <translation>Too many requests per second</translation>
    </message>
    <message>
        <source>서비스 키가 등록되지 않았습니다</source>
        <translation>The service key is not registered</translation>
    </message>
    <message>
        <source>기한이 끝난 서비스 키입니다</source>
        <translation>The service key has expired</translation>
    </message>
    <message>
        <source>등록되지 않은 IP입니다</source>
        <translation>This IP address is not registered</translation>
    </message>
    <message>
        <source>알 수 없는 오류입니다</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>서비스 키가 설정되지 않았습니다</source>
        <translation>No service key is set</translation>
    </message>
    <message>
        <source>서비스가 응답하지 않습니다</source>
        <translation>The service does not answer</translation>
    </message>
    <message>
        <source>서비스에 연결할 수 없습니다</source>
        <translation>Cannot reach the service</translation>
    </message>
    <message>
        <source>응답을 읽을 수 없습니다</source>
        <translation>The reply could not be read</translation>
    </message>
    <message>
        <source>카카오 앱에서 지도/로컬 서비스를 켜세요</source>
        <translation>Turn on the Map/Local service in your Kakao app</translation>
    </message>
    <message>
        <source>카카오 REST API 키를 확인하세요</source>
        <translation>Check the Kakao REST API key</translation>
    </message>
    <message>
        <source>제공 기관이 오류로 응답했습니다</source>
        <translation>The provider answered with an error</translation>
    </message>
    <message>
        <source>서비스 키가 올바르지 않습니다</source>
        <translation>The service key is not valid</translation>
    </message>
    <message>
        <source>서비스 키가 거부되었습니다 (키 형식을 확인하세요)</source>
        <translation>The service key was refused (check its form)</translation>
    </message>
    <message>
        <source>요청이 너무 많습니다</source>
        <translation>Too many requests</translation>
    </message>
    <message>
        <source>서비스 주소를 찾을 수 없습니다</source>
        <translation>The service address was not found</translation>
    </message>
    <message>
        <source>서비스가 오류로 응답했습니다</source>
        <translation>The service answered with an error</translation>
    </message>
    <message>
        <source>오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다</source>
        <translation>Today&apos;s request limit is used up · asking again after midnight</translation>
    </message>
</context>
<context>
    <name>HealthRowDetails</name>
    <message>
        <source>식중독지수</source>
        <translation>Food poisoning</translation>
    </message>
    <message>
        <source>감기가능지수</source>
        <translation>Common cold</translation>
    </message>
    <message>
        <source>자외선지수</source>
        <translation>UV index</translation>
    </message>
    <message>
        <source>꽃가루농도위험지수 (참나무)</source>
        <translation>Pollen risk (oak)</translation>
    </message>
    <message>
        <source>꽃가루농도위험지수 (소나무)</source>
        <translation>Pollen risk (pine)</translation>
    </message>
    <message>
        <source>꽃가루농도위험지수 (잡초류)</source>
        <translation>Pollen risk (weeds)</translation>
    </message>
    <message>
        <source>자외선지수는 해가 가장 높이 뜨는 한낮에 지표에 닿는 자외선의 세기를 0부터 나타낸 값으로, 높을수록 짧은 시간 햇볕을 쬐어도 피부와 눈이 상할 수 있습니다. 맑은 날뿐 아니라 흐린 날과 물가, 눈 덮인 곳에서도 자외선은 강할 수 있습니다.

기상청이 3시간마다 발표하며, 하루 값은 그날 예보 가운데 가장 높은 값입니다.</source>
        <translation>The UV index measures, from 0 up, how strong the ultraviolet light reaching the ground is around midday, when the sun is highest; the higher it is, the sooner skin and eyes can be harmed. UV can be strong on cloudy days too, and near water or snow.

The Korea Meteorological Administration issues it every three hours; a day shows the highest value forecast for it.</translation>
    </message>
    <message>
        <source>잡초류 꽃가루는 8월부터 10월까지</source>
        <translation>Weed pollen, from August to October,</translation>
    </message>
    <message>
        <source>참나무 꽃가루는 3월부터 6월까지</source>
        <translation>Oak pollen, from March to June,</translation>
    </message>
    <message>
        <source>소나무 꽃가루는 3월부터 6월까지</source>
        <translation>Pine pollen, from March to June,</translation>
    </message>
    <message>
        <source>꽃가루농도위험지수는 기온, 바람, 강수 같은 기상 조건으로 공기 중 꽃가루 농도를 예측하여, 꽃가루 알레르기 증상이 나타나거나 심해질 위험을 네 단계로 나타낸 지수입니다.

</source>
        <translation>The pollen risk index forecasts the pollen in the air from the weather (temperature, wind, rain) and gives, in four levels, the risk that pollen allergy symptoms appear or get worse.

</translation>
    </message>
    <message>
        <source> 하루 두 번(06시, 18시) 발표되며, 그 밖의 기간에는 이 줄이 보이지 않습니다.</source>
        <translation> is issued twice a day (06:00 and 18:00); outside that season this row is not shown.</translation>
    </message>
    <message>
        <source>식중독지수는 식품의약품안전처가 여름철 식중독을 예방하기 위해 개발한 수치로, 기온과 미생물이 증식하는 데 걸리는 시간의 관계를 바탕으로 식중독이 발생할 가능성을 백분율로 나타냅니다.

출처 : 두산백과 「식중독지수」</source>
        <translation>The food poisoning index was developed by the Ministry of Food and Drug Safety to prevent food poisoning in summer. From how quickly microbes multiply at a given temperature, it gives the likelihood of food poisoning as a percentage.

Source: Doopedia, &quot;Food poisoning index&quot;</translation>
    </message>
    <message>
        <source>감기가능지수는 최저기온, 일교차, 현지기압, 상대습도 같은 기상 조건에 따라 감기에 걸릴 가능성을 나타낸 지수로, 감기 환자와 주요 기상 요소의 관계를 통계적으로 분석하여 산출합니다.

출처 : 두산백과 「감기가능지수」</source>
        <translation>The common cold index gives the likelihood of catching a cold from the weather: the lowest temperature, the day&apos;s temperature range, the air pressure and the humidity. It comes from a statistical analysis of colds against the main weather factors.

Source: Doopedia, &quot;Common cold index&quot;</translation>
    </message>
    <message>
        <source>※ 자료 : 기상청 생활기상지수</source>
        <translation>※ Data: Korea Meteorological Administration, living weather indices</translation>
    </message>
    <message>
        <source>※ 자료 : 기상청 보건기상지수</source>
        <translation>※ Data: Korea Meteorological Administration, health weather indices</translation>
    </message>
    <message>
        <source>※ 의학자문 : 서울대학교병원 감염내과, 식품의약품안전처 식중독예방과 자문위원</source>
        <translation>※ Medical advice: Seoul National University Hospital, Infectious Diseases; advisers of the Food Poisoning Prevention Division, Ministry of Food and Drug Safety</translation>
    </message>
    <message>
        <source>※ 의학자문 : 서울대학교병원 가정의학과, 기상청 보건기상 자문위원</source>
        <translation>※ Medical advice: Seoul National University Hospital, Family Medicine; health weather advisers of the Korea Meteorological Administration</translation>
    </message>
    <message>
        <source>위험</source>
        <translation>Danger</translation>
    </message>
    <message>
        <source>11 이상</source>
        <translation>11 and above</translation>
    </message>
    <message>
        <source>햇볕에 몇 분만 있어도 피부가 화상을 입을 수 있습니다.</source>
        <translation>Skin can burn within minutes in the sun.</translation>
    </message>
    <message>
        <source>10시부터 15시까지는 바깥 활동을 피하고 실내나 그늘에 머뭅니다.</source>
        <translation>Avoid being outdoors from 10:00 to 15:00; stay inside or in the shade.</translation>
    </message>
    <message>
        <source>나갈 때는 긴 소매 옷, 챙 넓은 모자, 자외선 차단 선글라스를 갖추고 자외선 차단제를 2시간마다 덧바릅니다.</source>
        <translation>When you go out, wear long sleeves, a wide-brimmed hat and UV-blocking sunglasses, and put on sunscreen again every two hours.</translation>
    </message>
    <message>
        <source>매우높음</source>
        <translation>Very high</translation>
    </message>
    <message>
        <source>8 이상 11 미만</source>
        <translation>8 to under 11</translation>
    </message>
    <message>
        <source>햇볕에 수십 분 있으면 피부가 화상을 입을 수 있습니다.</source>
        <translation>Skin can burn within tens of minutes in the sun.</translation>
    </message>
    <message>
        <source>10시부터 15시까지는 되도록 바깥 활동을 삼가고 그늘을 찾습니다.</source>
        <translation>Stay out of the sun from 10:00 to 15:00 where you can, and look for shade.</translation>
    </message>
    <message>
        <source>긴 소매 옷, 모자, 선글라스를 갖추고 자외선 차단제를 넉넉히 바릅니다.</source>
        <translation>Wear long sleeves, a hat and sunglasses, and plenty of sunscreen.</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>High</translation>
    </message>
    <message>
        <source>6 이상 8 미만</source>
        <translation>6 to under 8</translation>
    </message>
    <message>
        <source>햇볕에 1~2시간 있으면 피부가 화상을 입을 수 있습니다.</source>
        <translation>Skin can burn after one or two hours in the sun.</translation>
    </message>
    <message>
        <source>한낮에는 그늘에서 쉬고, 모자와 선글라스를 쓰고 자외선 차단제를 바릅니다.</source>
        <translation>Rest in the shade around midday; wear a hat and sunglasses and put on sunscreen.</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>3 이상 6 미만</source>
        <translation>3 to under 6</translation>
    </message>
    <message>
        <source>햇볕에 2~3시간 넘게 있으면 피부가 붉어질 수 있습니다.</source>
        <translation>Skin can redden after more than two or three hours in the sun.</translation>
    </message>
    <message>
        <source>오래 밖에 있을 때는 모자를 쓰고 자외선 차단제를 바릅니다.</source>
        <translation>If you are out for long, wear a hat and sunscreen.</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>3 미만</source>
        <translation>Under 3</translation>
    </message>
    <message>
        <source>햇볕에 의한 위험이 낮습니다.</source>
        <translation>The sun poses little risk.</translation>
    </message>
    <message>
        <source>햇볕에 민감한 피부라면 자외선 차단제를 바릅니다.</source>
        <translation>If your skin is sensitive to the sun, put on sunscreen.</translation>
    </message>
    <message>
        <source>꽃가루 알레르기가 있다면 바깥 활동을 삼가고, 나갈 때는 마스크와 안경을 씁니다.</source>
        <translation>If you have a pollen allergy, stay indoors; when you go out, wear a mask and glasses.</translation>
    </message>
    <message>
        <source>창문을 닫아 꽃가루가 집 안으로 들어오지 않게 하고, 빨래는 실내에서 말립니다.</source>
        <translation>Keep the windows closed so pollen stays out, and dry laundry indoors.</translation>
    </message>
    <message>
        <source>돌아오면 옷의 꽃가루를 털고 손과 얼굴을 씻습니다.</source>
        <translation>When you come back, shake the pollen off your clothes and wash your hands and face.</translation>
    </message>
    <message>
        <source>알레르기가 있다면 오래 밖에 머물지 않고, 나갈 때는 마스크를 씁니다.</source>
        <translation>If you have allergies, do not stay outside for long, and wear a mask when you go out.</translation>
    </message>
    <message>
        <source>환기는 꽃가루가 적은 이른 아침이나 비 온 뒤에 짧게 합니다.</source>
        <translation>Air the rooms briefly, early in the morning or after rain, when there is less pollen.</translation>
    </message>
    <message>
        <source>꽃가루에 민감하다면 나갈 때 마스크를 챙깁니다.</source>
        <translation>If you are sensitive to pollen, take a mask when you go out.</translation>
    </message>
    <message>
        <source>돌아오면 손과 얼굴을 씻습니다.</source>
        <translation>Wash your hands and face when you come back.</translation>
    </message>
    <message>
        <source>꽃가루로 인한 위험이 낮습니다.</source>
        <translation>Pollen poses little risk.</translation>
    </message>
    <message>
        <source>평소처럼 창문을 열어 환기해도 됩니다.</source>
        <translation>You can open the windows as usual.</translation>
    </message>
    <message>
        <source>86 이상</source>
        <translation>86 and above</translation>
    </message>
    <message>
        <source>식중독 발생 가능성이 매우 높으므로 각별한 경계가 필요합니다.</source>
        <translation>Food poisoning is very likely: take special care.</translation>
    </message>
    <message>
        <source>설사, 구토 등 식중독 의심 증상이 있으면 가까운 의료기관을 찾아 의사의 지시를 따릅니다.</source>
        <translation>With signs of food poisoning such as diarrhoea or vomiting, see a doctor nearby and follow their advice.</translation>
    </message>
    <message>
        <source>식중독이 의심되는 사람은 즉시 음식 조리를 중단해야 합니다.</source>
        <translation>Anyone who may have food poisoning should stop preparing food at once.</translation>
    </message>
    <message>
        <source>경고</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>71 이상 86 미만</source>
        <translation>71 to under 86</translation>
    </message>
    <message>
        <source>식중독 발생 가능성이 높으므로 경계가 필요합니다.</source>
        <translation>Food poisoning is likely: be on your guard.</translation>
    </message>
    <message>
        <source>조리도구는 세균이 번식하지 않도록 세척·소독하고, 유통기한과 보관 방법을 확인하며 음식의 조리와 보관에 각별히 주의합니다.</source>
        <translation>Wash and disinfect kitchen tools so germs cannot grow, check use-by dates and storage instructions, and take special care cooking and storing food.</translation>
    </message>
    <message>
        <source>주의</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>55 이상 71 미만</source>
        <translation>55 to under 71</translation>
    </message>
    <message>
        <source>식중독 발생 가능성이 중간 단계이므로 주의가 필요합니다.</source>
        <translation>Food poisoning is moderately likely: take care.</translation>
    </message>
    <message>
        <source>음식은 중심 온도 75℃(어패류 85℃)에서 1분 이상 익히고, 운반할 때는 아이스박스 등을 이용해 10℃ 이하로 보관합니다.</source>
        <translation>Cook food at 75 ℃ in its centre (85 ℃ for seafood) for at least a minute, and keep it at 10 ℃ or below in a cool box when you carry it.</translation>
    </message>
    <message>
        <source>관심</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>55 미만</source>
        <translation>Under 55</translation>
    </message>
    <message>
        <source>식중독 발생 가능성은 낮지만 늘 관심을 가져야 합니다.</source>
        <translation>Food poisoning is unlikely, but stay watchful.</translation>
    </message>
    <message>
        <source>화장실 사용 후, 귀가 후, 조리 전에는 손 씻기를 생활화합니다.</source>
        <translation>Make a habit of washing your hands after the toilet, when you come home and before cooking.</translation>
    </message>
    <message>
        <source>매우위험</source>
        <translation>Very high risk</translation>
    </message>
    <message>
        <source>외출과 과로를 삼갑니다.</source>
        <translation>Avoid going out and overwork.</translation>
    </message>
    <message>
        <source>외출할 때는 마스크, 목도리 등으로 보온하여 체온을 유지합니다.</source>
        <translation>When you go out, keep warm with a mask and a scarf.</translation>
    </message>
    <message>
        <source>머리나 몸이 젖었다면 완전히 말린 뒤 외출합니다.</source>
        <translation>Dry your hair and body completely before going out.</translation>
    </message>
    <message>
        <source>잠을 충분히 자고 과로하지 않습니다.</source>
        <translation>Get enough sleep and do not overwork.</translation>
    </message>
    <message>
        <source>체온을 유지하고 실내 온도와 습도를 알맞게 맞춥니다.</source>
        <translation>Keep warm, and keep the indoor temperature and humidity comfortable.</translation>
    </message>
    <message>
        <source>규칙적인 생활 습관을 유지합니다.</source>
        <translation>Keep regular habits.</translation>
    </message>
    <message>
        <source>물을 충분히 마시고 외출 후에는 손발을 씻습니다.</source>
        <translation>Drink plenty of water and wash your hands and feet after going out.</translation>
    </message>
</context>
<context>
    <name>HealthRows</name>
    <message>
        <source>식중독지수</source>
        <translation>Food poisoning</translation>
    </message>
    <message>
        <source>식중독</source>
        <translation>Food poisoning</translation>
    </message>
    <message>
        <source>감기가능지수</source>
        <translation>Common cold</translation>
    </message>
    <message>
        <source>감기</source>
        <translation>Common cold</translation>
    </message>
    <message>
        <source>자외선지수</source>
        <translation>UV index</translation>
    </message>
    <message>
        <source>꽃가루 (참나무)</source>
        <translation>Pollen (oak)</translation>
    </message>
    <message>
        <source>꽃가루 (소나무)</source>
        <translation>Pollen (pine)</translation>
    </message>
    <message>
        <source>꽃가루 (잡초류)</source>
        <translation>Pollen (weeds)</translation>
    </message>
    <message>
        <source>[오늘] </source>
        <extracomment>The prefix of a health index&apos;s day cell, with the bracket and the blank after it.</extracomment>
        <translation>[Today] </translation>
    </message>
    <message>
        <source>[내일] </source>
        <translation>[Tomorrow] </translation>
    </message>
    <message>
        <source>[모레] </source>
        <translation>[Day after] </translation>
    </message>
</context>
<context>
    <name>KeyCheck</name>
    <message>
        <source>기상청 중기예보</source>
        <translation>KMA mid-term forecast</translation>
    </message>
    <message>
        <source>기상청 지진정보</source>
        <translation>KMA earthquakes</translation>
    </message>
    <message>
        <source>기상청 태풍정보</source>
        <translation>KMA typhoons</translation>
    </message>
    <message>
        <source>카카오 로컬 (좌표 변환)</source>
        <translation>Kakao Local (coordinates)</translation>
    </message>
    <message>
        <source>OpenWeatherMap (현재 날씨)</source>
        <translation>OpenWeatherMap (current weather)</translation>
    </message>
    <message>
        <source>에어코리아 측정소 정보</source>
        <translation>AirKorea stations</translation>
    </message>
    <message>
        <source>에어코리아 실시간 측정정보</source>
        <translation>AirKorea real-time measurements</translation>
    </message>
    <message>
        <source>대기중금속 측정정보</source>
        <translation>Heavy metals in the air</translation>
    </message>
    <message>
        <source>K-water 정수장 목록</source>
        <translation>K-water facility list</translation>
    </message>
    <message>
        <source>기상청 자외선지수</source>
        <translation>KMA UV index</translation>
    </message>
    <message>
        <source>기상청 꽃가루농도위험지수</source>
        <translation>KMA pollen risk</translation>
    </message>
    <message>
        <source>에어코리아 미세먼지 예보</source>
        <translation>AirKorea fine dust forecast</translation>
    </message>
    <message>
        <source>에어코리아 미세먼지 경보</source>
        <translation>AirKorea fine dust advisories</translation>
    </message>
    <message>
        <source>기상청 단기예보 (초단기실황·예보)</source>
        <translation>KMA short-term forecast (observation, next hours)</translation>
    </message>
    <message>
        <source>기상청 보건기상지수 (식중독·감기)</source>
        <translation>KMA health weather (food poisoning, cold)</translation>
    </message>
    <message>
        <source>활용 신청이 필요합니다</source>
        <translation>Apply for this service on the portal</translation>
    </message>
    <message>
        <source>앞뒤 공백을 지우고 확인했습니다</source>
        <translation>Checked without the blanks around the key</translation>
    </message>
    <message>
        <source>키 안에 공백이나 줄바꿈이 있습니다: 복사할 때 함께 붙었는지 확인하세요</source>
        <translation>The key contains blanks or line breaks: check what was pasted with it</translation>
    </message>
    <message>
        <source>작동합니다</source>
        <translation>Works</translation>
    </message>
    <message>
        <source>기상청 기상특보</source>
        <translation>KMA weather warnings</translation>
    </message>
</context>
<context>
    <name>Levels</name>
    <message>
        <source>위험</source>
        <extracomment>A level of a health index (food poisoning, UV): the highest, &quot;danger&quot;.</extracomment>
        <translation>Danger</translation>
    </message>
    <message>
        <source>경고</source>
        <extracomment>The food-poisoning index&apos;s second level, &quot;warning&quot;.</extracomment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>주의</source>
        <extracomment>The food-poisoning index&apos;s third level, &quot;caution&quot;.</extracomment>
        <translation>Caution</translation>
    </message>
    <message>
        <source>관심</source>
        <extracomment>The food-poisoning index&apos;s lowest level, &quot;watch&quot; (be aware).</extracomment>
        <translation>Watch</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>High</translation>
    </message>
    <message>
        <source>매우높음</source>
        <translation>Very high</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>좋음</source>
        <extracomment>The air quality grades of Korea&apos;s integrated index, best to worst: Good, Moderate, Unhealthy, Very unhealthy.</extracomment>
        <translation>Good</translation>
    </message>
    <message>
        <source>나쁨</source>
        <translation>Unhealthy</translation>
    </message>
    <message>
        <source>매우나쁨</source>
        <translation>Very unhealthy</translation>
    </message>
    <message>
        <source>점검중</source>
        <translation>Under maintenance (점검중)</translation>
    </message>
    <message>
        <source>통신장애</source>
        <translation>Communication failure (통신장애)</translation>
    </message>
    <message>
        <source>장비점검</source>
        <translation>Equipment check (장비점검)</translation>
    </message>
    <message>
        <source>점검및교정</source>
        <translation>Maintenance and calibration (점검및교정)</translation>
    </message>
    <message>
        <source>자료이상</source>
        <translation>Data anomaly (자료이상)</translation>
    </message>
    <message>
        <source>교정중</source>
        <translation>Calibrating (교정중)</translation>
    </message>
    <message>
        <source>정수장</source>
        <translation>Treatment plant</translation>
    </message>
    <message>
        <source>배수지</source>
        <translation>Service reservoir</translation>
    </message>
    <message>
        <source>가압장</source>
        <translation>Booster station</translation>
    </message>
    <message>
        <source>수도꼭지</source>
        <translation>Tap</translation>
    </message>
</context>
<context>
    <name>MetalTableModel</name>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>납 (Pb)</source>
        <translation>Lead (Pb)</translation>
    </message>
    <message>
        <source>측정시간</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>측정소</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>수도권측정소</source>
        <translation>Capital Area station</translation>
    </message>
    <message>
        <source>백령도측정소</source>
        <translation>Baengnyeongdo station</translation>
    </message>
    <message>
        <source>호남권측정소</source>
        <translation>Honam station</translation>
    </message>
    <message>
        <source>중부권측정소</source>
        <translation>Central station</translation>
    </message>
    <message>
        <source>제주권측정소</source>
        <translation>Jeju station</translation>
    </message>
    <message>
        <source>영남권측정소</source>
        <translation>Yeongnam station</translation>
    </message>
    <message>
        <source>경기도측정소</source>
        <translation>Gyeonggi-do station</translation>
    </message>
    <message>
        <source>충남권측정소</source>
        <translation>Chungnam station</translation>
    </message>
    <message>
        <source>전북권측정소</source>
        <translation>Jeonbuk station</translation>
    </message>
    <message>
        <source>강원권측정소</source>
        <translation>Gangwon station</translation>
    </message>
    <message>
        <source>충북권측정소</source>
        <translation>Chungbuk station</translation>
    </message>
</context>
<context>
    <name>PlaceWords</name>
    <message>
        <source>없음</source>
        <extracomment>The rain or snow of the last hour when none fell (a dry hour), not a missing measurement.</extracomment>
        <translation>None</translation>
    </message>
    <message>
        <source>해당 정보가 측정되지 않았습니다.</source>
        <translation>Not measured.</translation>
    </message>
    <message>
        <source>📍 도로명주소 - </source>
        <translation>📍 Road address - </translation>
    </message>
    <message>
        <source>📍 행정주소 - </source>
        <translation>📍 Lot address - </translation>
    </message>
    <message>
        <source>기상청 관측 · </source>
        <extracomment>After an hour of the day written as two digits: &quot;06&quot; + this reads &quot;06시&quot; (06:00).</extracomment>
        <translation>KMA observation · </translation>
    </message>
    <message>
        <source>시</source>
        <translation>:00</translation>
    </message>
    <message>
        <source>제공 종료</source>
        <translation>Withdrawn</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>기본 설정</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>중금속 측정소</source>
        <translation>Heavy-metal station</translation>
    </message>
    <message>
        <source>수질 정보 정수장</source>
        <translation>Water facility</translation>
    </message>
    <message>
        <source>다시 불러오기</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>갱신 주기</source>
        <translation>Refresh period</translation>
    </message>
    <message>
        <source>서비스 키</source>
        <translation>Service keys</translation>
    </message>
    <message>
        <source>공공데이터포털</source>
        <translation>Public data portal</translation>
    </message>
    <message>
        <source>data.go.kr 일반 인증키 (Encoding)</source>
        <translation>data.go.kr general key (Encoding)</translation>
    </message>
    <message>
        <source>카카오 REST</source>
        <translation>Kakao REST</translation>
    </message>
    <message>
        <source>developers.kakao.com REST API 키</source>
        <translation>developers.kakao.com REST API key</translation>
    </message>
    <message>
        <source>OpenWeatherMap</source>
        <translation>OpenWeatherMap</translation>
    </message>
    <message>
        <source>openweathermap.org API key</source>
        <translation>openweathermap.org API key</translation>
    </message>
    <message>
        <source>키 확인</source>
        <translation>Check keys</translation>
    </message>
    <message>
        <source>키 저장</source>
        <translation>Save keys</translation>
    </message>
    <message>
        <source>키 확인은 입력한 키로(입력하지 않은 키는 저장된 키로) 서비스마다 요청 1건을 보냅니다 (하루 호출 한도에 포함됩니다).</source>
        <translation>The check sends one request to each service with the keys typed here (the saved ones where none is typed); it counts against the daily limits.</translation>
    </message>
    <message>
        <source>오픈소스 (두 번 눌러 프로젝트 페이지 열기)</source>
        <translation>Open source (double-click to open the project page)</translation>
    </message>
    <message>
        <source>후원하기</source>
        <translation>Donate</translation>
    </message>
    <message>
        <source>장소</source>
        <translation>Places</translation>
    </message>
</context>
<context>
    <name>StatusDotIcon</name>
    <message>
        <source>파랑</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>green</translation>
    </message>
    <message>
        <source>노랑</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>빨강</source>
        <translation>red</translation>
    </message>
    <message>
        <source>주황</source>
        <translation>orange</translation>
    </message>
    <message>
        <source>보라</source>
        <translation>violet</translation>
    </message>
    <message>
        <source>빈 점</source>
        <translation>empty ring</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>위치를 알 수 없습니다</source>
        <translation>Position unknown</translation>
    </message>
    <message>
        <source>예보 권역을 알 수 없습니다 (주소가 없거나 대한민국 밖입니다. 설정에서 고를 수 있습니다)</source>
        <translation>No forecast region (no address, or outside South Korea; you can choose one in the settings)</translation>
    </message>
    <message>
        <source>오늘부터의 미세먼지 예보가 아직 없습니다</source>
        <translation>No fine-dust forecast from today on yet</translation>
    </message>
    <message>
        <source>고정 위치가 대한민국 밖입니다. 정보는 대한민국 안에서만 제공됩니다.</source>
        <translation>The fixed position is outside South Korea. The information covers South Korea only.</translation>
    </message>
    <message>
        <source>방금</source>
        <translation>just now</translation>
    </message>
    <message>
        <source>%1분 전</source>
        <translation>%1 min ago</translation>
    </message>
    <message>
        <source>%1시간 전</source>
        <translation>%1 h ago</translation>
    </message>
    <message>
        <source>%1일 전</source>
        <translation>%1 d ago</translation>
    </message>
    <message>
        <source>갱신 중…</source>
        <translation>Refreshing…</translation>
    </message>
    <message>
        <source> · 저장된 자료</source>
        <translation> · saved data</translation>
    </message>
    <message>
        <source> 자료</source>
        <extracomment>After an age (&quot;2시간 전&quot;): data that old, e.g. &quot;· 2 h old&quot;.</extracomment>
        <translation> old</translation>
    </message>
    <message>
        <source>공공데이터포털</source>
        <translation>Public data portal</translation>
    </message>
    <message>
        <source>카카오</source>
        <translation>Kakao</translation>
    </message>
    <message>
        <source>서비스 키 없음: %1 (설정에서 입력)</source>
        <translation>No service key: %1 (enter it in the settings)</translation>
    </message>
    <message>
        <source>⚠ 대한민국 밖의 위치입니다. 정보는 대한민국 안에서만 제공됩니다.</source>
        <translation>⚠ Outside South Korea: the information covers South Korea only.</translation>
    </message>
    <message>
        <source>%1 갱신 · %2</source>
        <translation>Updated %1 · %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>저장된 장소 중에 그런 이름이 없습니다. 저장된 장소: %1</source>
        <translation>no saved place of that name; saved: %1</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>TextPanel</name>
    <message>
        <source>주간</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>  (없음)
</source>
        <translation>  (none)
</translation>
    </message>
    <message>
        <source>  예보</source>
        <translation>  Forecast</translation>
    </message>
    <message>
        <source>    주간 초미세먼지  </source>
        <translation>    Weekly PM2.5  </translation>
    </message>
    <message>
        <source>주소</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>날씨</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>대기오염</source>
        <translation>Air quality</translation>
    </message>
    <message>
        <source>중금속</source>
        <translation>Heavy metals</translation>
    </message>
    <message>
        <source>보건기상지수</source>
        <translation>Health weather</translation>
    </message>
    <message>
        <source>수돗물 수질</source>
        <translation>Tap water</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>기온</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>최저</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>최고</source>
        <translation>High</translation>
    </message>
    <message>
        <source>일출</source>
        <translation>Sunrise</translation>
    </message>
    <message>
        <source>일몰</source>
        <translation>Sunset</translation>
    </message>
    <message>
        <source>습도</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>바람</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>강우</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>강설</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>출처</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>예보</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>사흘</source>
        <translation>3 days</translation>
    </message>
    <message>
        <source>대기오염 (측정소 실시간)</source>
        <translation>Air quality (station, real time)</translation>
    </message>
    <message>
        <source>중금속 대기정보 (납)</source>
        <translation>Heavy metals in the air (lead)</translation>
    </message>
    <message>
        <source>  다른 측정소의 %1행은 --json에 있습니다
</source>
        <translation>  Rows of other stations (%1) are in --json
</translation>
    </message>
</context>
<context>
    <name>WaterTableModel</name>
    <message>
        <source>측정시간</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>구분</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>시설명</source>
        <translation>Facility</translation>
    </message>
    <message>
        <source>탁도</source>
        <translation>Turbidity</translation>
    </message>
    <message>
        <source>잔류염소</source>
        <translation>Residual chlorine</translation>
    </message>
    <message>
        <source>수소이온농도</source>
        <translation>pH</translation>
    </message>
</context>
<context>
    <name>WaybarLine</name>
    <message>
        <source>), 습도 </source>
        <translation>), humidity </translation>
    </message>
    <message>
        <source>, 바람 </source>
        <translation>, wind </translation>
    </message>
    <message>
        <source>예보 </source>
        <translation>Forecast </translation>
    </message>
    <message>
        <source> 탁도 </source>
        <translation> turbidity </translation>
    </message>
    <message>
        <source>, 잔류염소 </source>
        <translation>, residual chlorine </translation>
    </message>
</context>
<context>
    <name>WeatherForecast</name>
    <message>
        <source>월</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>화</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>수</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>목</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>금</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>토</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>일</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>맑음</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>구름많음</source>
        <translation>Mostly cloudy</translation>
    </message>
    <message>
        <source>흐림</source>
        <translation>Overcast</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>비</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>비/눈</source>
        <translation>Sleet</translation>
    </message>
    <message>
        <source>눈</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>소나기</source>
        <translation>Showers</translation>
    </message>
    <message>
        <source>빗방울</source>
        <translation>Drizzle</translation>
    </message>
    <message>
        <source>빗방울눈날림</source>
        <translation>Drizzle and flurries</translation>
    </message>
    <message>
        <source>눈날림</source>
        <translation>Flurries</translation>
    </message>
    <message>
        <source>시</source>
        <extracomment>After an hour of the day written as two digits: &quot;06&quot; + this reads &quot;06시&quot; (06:00).</extracomment>
        <translation>:00</translation>
    </message>
    <message>
        <source>내일 </source>
        <translation>Tomorrow </translation>
    </message>
    <message>
        <source>눈 </source>
        <translation>snow </translation>
    </message>
    <message>
        <source>오늘</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>내일</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>모레</source>
        <translation>Day after</translation>
    </message>
</context>
<context>
    <name>WidgetHelpers</name>
    <message>
        <source>닫기 (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>sorvel::AboutDialog</name>
    <message>
        <source>정보</source>
        <translation>About</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;tr&gt;&lt;td&gt;날씨&lt;/td&gt;&lt;td&gt;OpenWeatherMap&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://home.openweathermap.org/api_keys&quot;&gt;API key&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;주소·위치 변환&lt;/td&gt;&lt;td&gt;카카오 로컬&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://developers.kakao.com&quot;&gt;REST API 키&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;대기오염&lt;/td&gt;&lt;td&gt;한국환경공단 에어코리아&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://www.data.go.kr&quot;&gt;공공데이터포털 일반 인증키&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;중금속 (납)&lt;/td&gt;&lt;td&gt;국립환경과학원&lt;/td&gt;&lt;td&gt;공공데이터포털 (같은 키)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;자외선·꽃가루 등&lt;/td&gt;&lt;td&gt;기상청&lt;/td&gt;&lt;td&gt;공공데이터포털 (같은 키)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;수돗물 수질&lt;/td&gt;&lt;td&gt;한국수자원공사 (K-water)&lt;/td&gt;&lt;td&gt;공공데이터포털 (같은 키)&lt;/td&gt;&lt;/tr&gt;</source>
        <translation>&lt;tr&gt;&lt;td&gt;Weather&lt;/td&gt;&lt;td&gt;OpenWeatherMap&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://home.openweathermap.org/api_keys&quot;&gt;API key&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Address, coordinates&lt;/td&gt;&lt;td&gt;Kakao Local&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://developers.kakao.com&quot;&gt;REST API key&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Air quality&lt;/td&gt;&lt;td&gt;Korea Environment Corporation, AirKorea&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://www.data.go.kr&quot;&gt;Public data portal general key&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Heavy metals (lead)&lt;/td&gt;&lt;td&gt;National Institute of Environmental Research&lt;/td&gt;&lt;td&gt;Public data portal (same key)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Forecast, UV, pollen and more&lt;/td&gt;&lt;td&gt;Korea Meteorological Administration&lt;/td&gt;&lt;td&gt;Public data portal (same key)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Tap water&lt;/td&gt;&lt;td&gt;Korea Water Resources Corporation (K-water)&lt;/td&gt;&lt;td&gt;Public data portal (same key)&lt;/td&gt;&lt;/tr&gt;</translation>
    </message>
    <message>
        <source>한도 초과 · 자정 이후 다시 요청</source>
        <translation>limit reached · asking again after midnight</translation>
    </message>
    <message>
        <source>&lt;p&gt;오늘은 아직 요청하지 않았습니다.&lt;/p&gt;</source>
        <translation>&lt;p&gt;No requests yet today.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;데모 중에는 서비스에 요청하지 않습니다.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The demo asks the services nothing.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Sorvel %1&lt;/h3&gt;&lt;p&gt;날씨, 대기오염, 중금속, 보건기상지수, 수돗물 수질을 한눈에.&lt;br&gt;라이선스: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;&lt;b&gt;자료&lt;/b&gt;&lt;/p&gt;&lt;table cellspacing=&quot;6&quot;&gt;%2&lt;/table&gt;&lt;p&gt;&lt;b&gt;오늘 보낸 요청&lt;/b&gt; (한국 시각 자정부터)&lt;/p&gt;%6&lt;p&gt;&lt;b&gt;파일&lt;/b&gt;&lt;br&gt;설정: %3&lt;br&gt;서비스 설정: %4&lt;br&gt;로그: %5&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Sorvel %1&lt;/h3&gt;&lt;p&gt;Weather, air quality, heavy metals, health weather and tap water at a glance.&lt;br&gt;Licence: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;&lt;b&gt;Data&lt;/b&gt;&lt;/p&gt;&lt;table cellspacing=&quot;6&quot;&gt;%2&lt;/table&gt;&lt;p&gt;&lt;b&gt;Requests sent today&lt;/b&gt; (since midnight in Korea)&lt;/p&gt;%6&lt;p&gt;&lt;b&gt;Files&lt;/b&gt;&lt;br&gt;Settings: %3&lt;br&gt;Service configuration: %4&lt;br&gt;Log: %5&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>sorvel::HealthStepTableModel</name>
    <message>
        <source>단계</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>지수 범위</source>
        <translation>Index range</translation>
    </message>
    <message>
        <source>대응 요령</source>
        <translation>What to do</translation>
    </message>
</context>
<context>
    <name>sorvel::ChartDialog</name>
    <message>
        <source>미세먼지는 천식 같은 호흡기 질병을 악화시키고 폐 기능을 떨어뜨립니다. 초미세먼지는 입자가 매우 작아 코 점막에서 걸러지지 않고 폐포까지 닿아 천식과 폐질환의 유병률, 조기 사망률을 높입니다. 또한 시야를 흐리게 하고, 식물의 잎에 쌓여 신진대사를 방해하며, 건축물이나 유적, 동상에 쌓여 부식을 일으킵니다.

 PM10 : 입자의 크기가 10㎛ 이하인 미세먼지
 PM2.5 : 입자의 크기가 2.5㎛ 이하인 초미세먼지</source>
        <translation>Fine dust worsens respiratory illnesses such as asthma and lowers lung function. Ultrafine dust is so small that the nose does not filter it: it reaches the air sacs of the lungs and raises the rates of asthma, lung disease and early death. It also blurs the view, settles on leaves and hinders plants, and corrodes buildings, monuments and statues.

 PM10: fine dust, particles of 10 ㎛ or less
 PM2.5: ultrafine dust, particles of 2.5 ㎛ or less</translation>
    </message>
    <message>
        <source>납은 오랫동안 노출되면 혈액과 뼈, 세포에 쌓여 신경계에 영향을 주고, 많이 들이마시면 경련, 지능 발달 저하, 행동 장애를 일으킬 수 있어 국내외에서 대기환경기준을 정해 관리합니다.

 예전에는 자동차 배출가스가 주된 배출원이었으나, 지금은 주로 금속 제련 과정에서 배출됩니다.
 대기 중의 납은 호흡을 통해 몸에 들어와 혈액과 뼈, 세포에 쌓입니다.
 지나치게 노출되면 경련, 지능 발달 저하, 행동 장애 같은 신경 장애를 일으킵니다.

* 납 대기환경기준 : 한국 500 ng/㎥ (연간), 세계보건기구·유럽연합 500 ng/㎥ (연간), 미국 150 ng/㎥ (3개월)</source>
        <translation>With long exposure, lead builds up in the blood, bones and cells and affects the nervous system; breathing in much of it can cause seizures, slower mental development and behavioural problems. Countries therefore set air quality standards for it.

 Car exhaust used to be the main source; today it is mostly metal smelting.
 Lead in the air enters the body with the breath and builds up in the blood, bones and cells.
 Too much exposure causes nervous disorders such as seizures, slower mental development and behavioural problems.

* Air quality standard for lead: Korea 500 ng/㎥ (annual), WHO and EU 500 ng/㎥ (annual), USA 150 ng/㎥ (3 months)</translation>
    </message>
    <message>
        <source>※ 기상청 (Korea Meteorological Administration, 氣象廳)</source>
        <translation>※ Korea Meteorological Administration (기상청)</translation>
    </message>
    <message>
        <source>대기오염 측정정보</source>
        <translation>Air pollution</translation>
    </message>
    <message>
        <source>중금속 대기정보 - 납 [Lead, Pb]</source>
        <translation>Heavy metals in the air - Lead [Pb]</translation>
    </message>
    <message>
        <source>※ 한국환경공단 (Korea Environment Corporation, 韓國環境公團)</source>
        <translation>※ Korea Environment Corporation (한국환경공단)</translation>
    </message>
    <message>
        <source>자료 없음</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>10일 예보</source>
        <translation>10-day forecast</translation>
    </message>
    <message>
        <source>단기 %1</source>
        <translation>short-term %1</translation>
    </message>
    <message>
        <source>중기 %1</source>
        <translation>mid-term %1</translation>
    </message>
    <message>
        <source>날마다의 최저·최고 기온과 강수확률입니다. 처음 사나흘은 하루 여덟 번 발표되는 단기예보, 그 뒤는 하루 두 번(06시, 18시) 발표되는 중기예보를 따릅니다.
 강수확률 : 그날 1mm 이상의 비나 눈이 올 확률 가운데 가장 높은 것 (중기예보는 오전과 오후 가운데 높은 쪽)</source>
        <translation>Each day's low, high and chance of rain. The first three or four days follow the short-term forecast, issued eight times a day; the later ones the mid-term forecast, issued twice a day (06:00 and 18:00).
 Chance of rain: the highest chance that day of 1 mm or more of rain or snow (for the mid-term forecast, the higher of the morning's and the afternoon's)</translation>
    </message>
    <message>
        <source>%1 발표</source>
        <translation>issued %1</translation>
    </message>
    <message>
        <source>%1: 값보다 훨씬 높아 그래프 밖에 있습니다</source>
        <translation>%1: far above these values, off the chart</translation>
    </message>
    <message>
        <source>%1 측정소</source>
        <translation>%1 station</translation>
    </message>
    <message>
        <source>최근 %1</source>
        <translation>latest %1</translation>
    </message>
    <message>
        <source>가장 낮음 %1</source>
        <translation>lowest %1</translation>
    </message>
    <message>
        <source>가장 높음 %1</source>
        <translation>highest %1</translation>
    </message>
</context>
<context>
    <name>sorvel::DashboardWindow</name>
    <message>
        <source>대시보드 내용</source>
        <translation>Dashboard contents</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>갱신 중…</source>
        <translation>Refreshing…</translation>
    </message>
    <message>
        <source>지금 새로 고침</source>
        <translation>Refresh now</translation>
    </message>
    <message>
        <source>현재 날씨: %1</source>
        <translation>Weather now: %1</translation>
    </message>
    <message>
        <source>Sorvel 대시보드</source>
        <translation>Sorvel dashboard</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>측정값</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>지금 날씨</source>
        <translation>Weather now</translation>
    </message>
</context>
<context>
    <name>sorvel::DesktopNotifier</name>
    <message>
        <source>대시보드 열기</source>
        <translation>Open dashboard</translation>
    </message>
</context>
<context>
    <name>sorvel::KeyCheckModel</name>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>서비스</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>결과</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>sorvel::OpenSourceModel</name>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>라이선스</source>
        <translation>Licence</translation>
    </message>
</context>
<context>
    <name>sorvel::DesktopPanel</name>
    <message>
        <source>데스크톱</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>알림 보내기 (미세먼지 나쁨 이상, 오늘 자외선·꽃가루 매우높음 이상)</source>
        <translation>Notify me (unhealthy air, very high UV or pollen today)</translation>
    </message>
    <message>
        <source>로그인할 때 시작</source>
        <translation>Start when I log in</translation>
    </message>
    <message>
        <source>저녁 예보 알림 (17시 예보에서 내일 미세먼지 나쁨 이상)</source>
        <translation>Evening notice when tomorrow&apos;s air is forecast unhealthy</translation>
    </message>
    <message>
        <source>기상특보 알림 (저장한 장소의 특보 발표·해제)</source>
        <translation>Weather warning notices (issued and lifted at the saved places)</translation>
    </message>
    <message>
        <source>비 소식 알림 (3시간 안에 비나 눈이 올 때)</source>
        <translation>Rain notices (rain or snow within three hours)</translation>
    </message>
    <message>
        <source>지진 알림 (저장한 장소 가까이, 규모 4.0 이상)</source>
        <translation>Earthquake notices (near a saved place, or magnitude 4.0 or more)</translation>
    </message>
    <message>
        <source>태풍 알림 (저장한 장소에 강풍 반경이 닿거나 가까이 올 때)</source>
        <translation>Typhoon notices (when its strong winds reach a saved place or it comes close)</translation>
    </message>
</context>
<context>
    <name>sorvel::SettingsDialog</name>
    <message>
        <source>아래 측정소·예보 권역·정수장은 「%1」의 선택입니다. 장소마다 따로 정합니다.</source>
        <translation>The station, forecast region and facility below are those of “%1”; each place has its own.</translation>
    </message>
    <message>
        <source>장소 정하기</source>
        <translation>Choose a place</translation>
    </message>
    <message>
        <source>이제 장소를 정하세요.</source>
        <translation>Now choose a place.</translation>
    </message>
    <message>
        <source>data.go.kr에서 서비스 활용 신청 후 일반 인증키(Encoding)</source>
        <translation>The general key (Encoding) from data.go.kr, after applying for the services</translation>
    </message>
    <message>
        <source>developers.kakao.com 내 애플리케이션 &gt; 앱 키 &gt; REST API 키</source>
        <translation>developers.kakao.com &gt; My Application &gt; App Keys &gt; REST API key</translation>
    </message>
    <message>
        <source>home.openweathermap.org/api_keys 의 API key</source>
        <translation>The API key at home.openweathermap.org/api_keys</translation>
    </message>
    <message>
        <source>데모 모드 — 키 없이 동작합니다</source>
        <translation>Demo mode — works without keys</translation>
    </message>
    <message>
        <source>설정됨 — 바꾸려면 새 키를 입력하세요</source>
        <translation>Set — type a new key to change it</translation>
    </message>
    <message>
        <source>데모 모드에서는 키를 확인하지 않습니다.</source>
        <translation>Keys are not checked in demo mode.</translation>
    </message>
    <message>
        <source>자동 (주소에 따라)</source>
        <translation>Automatic (by the address)</translation>
    </message>
    <message>
        <source>미세먼지 예보 권역</source>
        <translation>Fine dust forecast region</translation>
    </message>
    <message>
        <source>보건기상지수 표시</source>
        <translation>Health weather rows</translation>
    </message>
    <message>
        <source> · %1~%2월</source>
        <translation> · months %1–%2</translation>
    </message>
    <message>
        <source> · 제공 종료</source>
        <translation> · withdrawn</translation>
    </message>
    <message>
        <source>%1시간 주기로 정보를 갱신합니다.</source>
        <translation>Refresh every %1 h.</translation>
    </message>
    <message>
        <source>불러오는 중…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>정수장 목록을 불러오는 중입니다. 최대 1분까지 걸릴 수 있습니다.</source>
        <translation>Loading the facility list. This can take up to a minute.</translation>
    </message>
    <message>
        <source>정수장 목록을 불러오지 못했습니다: </source>
        <translation>Could not load the facility list: </translation>
    </message>
    <message>
        <source>정수장 목록이 비어 있습니다.</source>
        <translation>The facility list is empty.</translation>
    </message>
    <message>
        <source>목록 없음</source>
        <translation>No list</translation>
    </message>
    <message>
        <source>확인 중…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>입력한 키로 확인합니다. 아직 저장하지 않았습니다: 작동하면 &apos;키 저장&apos;을 누르세요.</source>
        <translation>Checking with the keys typed here. They are not saved yet: if they work, press &apos;Save keys&apos;.</translation>
    </message>
    <message>
        <source>키 확인</source>
        <translation>Check keys</translation>
    </message>
    <message>
        <source>바꿀 키를 입력하세요.</source>
        <translation>Type the keys to change.</translation>
    </message>
    <message>
        <source>저장하지 못했습니다: 키에 빈칸이나 #이 없는지 확인하세요.</source>
        <translation>Could not save: make sure the keys contain no blanks or #.</translation>
    </message>
    <message>
        <source>저장했습니다. 데모 모드를 끝내면 적용됩니다.</source>
        <translation>Saved. It applies once demo mode ends.</translation>
    </message>
    <message>
        <source>저장했습니다.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source> 키 앞뒤의 공백은 지웠습니다.</source>
        <translation> Blanks around the keys were removed.</translation>
    </message>
    <message>
        <source>자동 (데스크톱 언어)</source>
        <translation>Automatic (the desktop&apos;s language)</translation>
    </message>
    <message>
        <source>Sorvel을 다시 시작하면 적용됩니다.</source>
        <translation>Applies when Sorvel is started again.</translation>
    </message>
    <message>
        <source>일반</source>
        <translation>General</translation>
    </message>
    <message>
        <source>장소</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>서비스 키</source>
        <translation>Service keys</translation>
    </message>
    <message>
        <source>정보</source>
        <translation>About</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>오픈소스 목록</source>
        <translation>Open-source components</translation>
    </message>
</context>
<context>
    <name>sorvel::TrayIcon</name>
    <message>
        <source>대시보드 열기</source>
        <translation>Open dashboard</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>설정…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Sorvel 정보</source>
        <translation>About Sorvel</translation>
    </message>
    <message>
        <source>끝내기</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>장소</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>데모 끝내기</source>
        <translation>Leave the demo</translation>
    </message>
</context>
<context>
    <name>sorvel::TrayShell</name>
    <message>
        <source>통합대기환경지수 </source>
        <translation>Air quality index (CAI) </translation>
    </message>
    <message>
        <source>⚠ 측정소의 새 측정이 3시간 넘게 없습니다</source>
        <translation>⚠ The station has had no new measurement for over 3 hours</translation>
    </message>
    <message>
        <source>예보 </source>
        <translation>Forecast </translation>
    </message>
    <message>
        <source>저장된 자료</source>
        <translation>saved data</translation>
    </message>
    <message>
        <source>%1 갱신 (%2)</source>
        <translation>Updated %1 (%2)</translation>
    </message>
    <message>
        <source>설정이 필요합니다: 눌러서 서비스 키를 넣으세요</source>
        <translation>Needs setting up: click to enter the service keys</translation>
    </message>
    <message>
        <source>장소가 필요합니다: 눌러서 어디에 계신지 알려 주세요</source>
        <translation>Needs a place: click to say where you are</translation>
    </message>
</context>
<context>
    <name>sorvel::WeatherStrip</name>
    <message>
        <source>내일 </source>
        <translation>Tomorrow </translation>
    </message>
</context>
<context>
    <name>Places</name>
    <message>
        <source>현재 위치</source>
        <translation>Current location</translation>
    </message>
    <message>
        <source>고정 위치</source>
        <translation>Fixed position</translation>
    </message>
    <message>
        <source>장소 이름을 입력하세요</source>
        <translation>Enter a name for the place</translation>
    </message>
    <message>
        <source>장소 이름은 %1자까지입니다</source>
        <translation>A place name has at most %1 characters</translation>
    </message>
    <message>
        <source>&apos;%1&apos;은 위치 서비스의 이름입니다</source>
        <translation>&apos;%1&apos; is the location service&apos;s name</translation>
    </message>
    <message>
        <source>같은 이름의 장소가 있습니다</source>
        <translation>A place of that name is kept already</translation>
    </message>
    <message>
        <source>장소는 %1곳까지 저장할 수 있습니다</source>
        <translation>At most %1 places can be kept</translation>
    </message>
    <message>
        <source>위치가 올바르지 않습니다</source>
        <translation>Not a valid position</translation>
    </message>
    <message>
        <source>없는 장소입니다</source>
        <translation>No such place</translation>
    </message>
    <message>
        <source>장소 관리…</source>
        <translation>Manage places…</translation>
    </message>
</context>
<context>
    <name>PlaceSearch</name>
    <message>
        <source>찾을 장소나 주소를 입력하세요</source>
        <translation>Type a place or an address to look for</translation>
    </message>
    <message>
        <source>검색어는 %1자까지입니다</source>
        <translation>A search has at most %1 characters</translation>
    </message>
    <message>
        <source>위도와 경도가 바뀐 것 같습니다. 위도(33~39)를 먼저 쓰세요. 예: 37.5663, 126.9019</source>
        <translation>Latitude and longitude seem swapped: give the latitude (33 to 39) first, e.g. 37.5663, 126.9019</translation>
    </message>
    <message>
        <source>0, 0은 위치가 없다는 뜻이라 쓸 수 없습니다.</source>
        <translation>0, 0 means no position and cannot be used.</translation>
    </message>
    <message>
        <source>위도는 -90~90, 경도는 -180~180 사이여야 합니다. 예: 37.5663, 126.9019</source>
        <translation>The latitude must lie within -90 to 90 and the longitude within -180 to 180, e.g. 37.5663, 126.9019</translation>
    </message>
    <message>
        <source>찾는 장소가 없습니다</source>
        <translation>No place found</translation>
    </message>
</context>
<context>
    <name>sorvel::PlaceSearchBox</name>
    <message>
        <source>장소 이름이나 주소 (예: 마포구청, 세종대로 110), 또는 위도, 경도</source>
        <translation>A place or an address, in Korean (e.g. 마포구청, 세종대로 110), or latitude, longitude</translation>
    </message>
    <message>
        <source>장소 찾기</source>
        <translation>Find a place</translation>
    </message>
    <message>
        <source>찾은 장소</source>
        <translation>Places found</translation>
    </message>
    <message>
        <source>찾는 중…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>%1곳을 찾았습니다. 고르면 장소로 저장됩니다.</source>
        <translation>Found %1. Choose one to keep it as a place.</translation>
    </message>
    <message>
        <source>찾지 못했습니다: %1</source>
        <translation>The search failed: %1</translation>
    </message>
</context>
<context>
    <name>sorvel::PlacesPanel</name>
    <message>
        <source>저장된 장소</source>
        <translation>Saved places</translation>
    </message>
    <message>
        <source>이 장소 보기</source>
        <translation>Show this place</translation>
    </message>
    <message>
        <source>이름 바꾸기…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>장소 추가 — 이름이나 주소로 찾거나, 위도와 경도를 붙여 넣으세요:</source>
        <translation>Add a place: look it up by name or address, or paste its latitude and longitude:</translation>
    </message>
    <message>
        <source>장소 이름</source>
        <translation>Place name</translation>
    </message>
    <message>
        <source>새 이름:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>지금 보고 있는 장소</source>
        <translation>The place shown now</translation>
    </message>
    <message>
        <source>(위치 서비스)</source>
        <translation>(location service)</translation>
    </message>
    <message>
        <source>저장했습니다: &apos;%1&apos;. 이름은 &apos;이름 바꾸기&apos;로 바꿀 수 있습니다.</source>
        <translation>Kept &apos;%1&apos;. Its name can be changed with &apos;Rename…&apos;.</translation>
    </message>
    <message>
        <source>장소 삭제</source>
        <translation>Remove the place</translation>
    </message>
    <message>
        <source>&apos;%1&apos; 장소를 삭제할까요?</source>
        <translation>Remove the place &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>(위치 서비스: %1)</source>
        <translation>(location service: %1)</translation>
    </message>
</context>
<context>
    <name>PositionService</name>
    <message>
        <source>위치 서비스가 제때 위치를 찾지 못했습니다.</source>
        <translation>The location service found no position in time.</translation>
    </message>
    <message>
        <source>이 컴퓨터에는 위치 서비스가 없습니다.</source>
        <translation>No location service is available on this computer.</translation>
    </message>
    <message>
        <source>위치 서비스 사용이 허락되지 않았습니다.</source>
        <translation>Sorvel is not allowed to use the location service.</translation>
    </message>
    <message>
        <source>위치 서비스가 닫혔습니다.</source>
        <translation>The location service was closed.</translation>
    </message>
    <message>
        <source>위치 서비스가 실패했습니다.</source>
        <translation>The location service failed.</translation>
    </message>
</context>
<context>
    <name>ForecastRegion</name>
    <message>
        <source>서울</source>
        <translation>Seoul</translation>
    </message>
    <message>
        <source>인천</source>
        <translation>Incheon</translation>
    </message>
    <message>
        <source>경기</source>
        <translation>Gyeonggi</translation>
    </message>
    <message>
        <source>경기북부</source>
        <translation>Northern Gyeonggi</translation>
    </message>
    <message>
        <source>경기남부</source>
        <translation>Southern Gyeonggi</translation>
    </message>
    <message>
        <source>강원</source>
        <translation>Gangwon</translation>
    </message>
    <message>
        <source>영서</source>
        <translation>Western Gangwon</translation>
    </message>
    <message>
        <source>영동</source>
        <translation>Eastern Gangwon</translation>
    </message>
    <message>
        <source>대전</source>
        <translation>Daejeon</translation>
    </message>
    <message>
        <source>세종</source>
        <translation>Sejong</translation>
    </message>
    <message>
        <source>충남</source>
        <translation>South Chungcheong</translation>
    </message>
    <message>
        <source>충북</source>
        <translation>North Chungcheong</translation>
    </message>
    <message>
        <source>광주</source>
        <translation>Gwangju</translation>
    </message>
    <message>
        <source>전북</source>
        <translation>North Jeolla</translation>
    </message>
    <message>
        <source>전남</source>
        <translation>South Jeolla</translation>
    </message>
    <message>
        <source>부산</source>
        <translation>Busan</translation>
    </message>
    <message>
        <source>대구</source>
        <translation>Daegu</translation>
    </message>
    <message>
        <source>울산</source>
        <translation>Ulsan</translation>
    </message>
    <message>
        <source>경북</source>
        <translation>North Gyeongsang</translation>
    </message>
    <message>
        <source>경남</source>
        <translation>South Gyeongsang</translation>
    </message>
    <message>
        <source>제주</source>
        <translation>Jeju</translation>
    </message>
</context>
<context>
    <name>Screenshots</name>
    <message>
        <source>집</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>회사</source>
        <translation>Office</translation>
    </message>
    <message>
        <source>부모님 댁</source>
        <translation>Parents&apos;</translation>
    </message>
</context>
<context>
    <name>sorvel::DotDecorationModel</name>
    <message>
        <source>자료 없음</source>
        <translation>no data</translation>
    </message>
</context>
<context>
    <name>WeatherStrip</name>
    <message>
        <source>다음 24시간 예보</source>
        <translation>Forecast for the next 24 hours</translation>
    </message>
    <message>
        <source>%1도</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>강수확률 %1%</source>
        <translation>chance of rain %1%</translation>
    </message>
</context>
<context>
    <name>Warnings</name>
    <message>
        <source>태풍</source>
        <translation>Typhoon</translation>
    </message>
    <message>
        <source>호우</source>
        <translation>Heavy rain</translation>
    </message>
    <message>
        <source>대설</source>
        <translation>Heavy snow</translation>
    </message>
    <message>
        <source>폭염</source>
        <translation>Heat wave</translation>
    </message>
    <message>
        <source>한파</source>
        <translation>Cold wave</translation>
    </message>
    <message>
        <source>강풍</source>
        <translation>Strong wind</translation>
    </message>
    <message>
        <source>폭풍해일</source>
        <translation>Storm surge</translation>
    </message>
    <message>
        <source>풍랑</source>
        <translation>High seas</translation>
    </message>
    <message>
        <source>황사</source>
        <translation>Yellow dust</translation>
    </message>
    <message>
        <source>건조</source>
        <translation>Dry weather</translation>
    </message>
    <message>
        <source>특보 %1</source>
        <translation>Warning %1</translation>
    </message>
    <message>
        <source>경보</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>주의보</source>
        <translation>advisory</translation>
    </message>
    <message>
        <source>%1%2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1부터</source>
        <translation>from %1</translation>
    </message>
</context>
</TS>
